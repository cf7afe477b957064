#include "ical/CICalKnownSources.h"

#include "pim/CSqlStatement.h"
#include <QDataStream>
#include <QIODevice>
#include <algorithm>

bool CICalKnownSources::Load(sqlite3* pDb)
{
    Clear();
    CSqlStatement st(pDb, "SELECT src, oid, src_dropped FROM items WHERE src IS NOT NULL");
    int rc = SQLITE_ROW;
    while ((rc = st.Step()) == SQLITE_ROW) {
        const int32_t nOid = static_cast<int32_t>(st.Int(1));
        m_known.push_back({static_cast<uint64_t>(st.Int(0)), nOid});
        if (!st.IsNull(2))
            m_dropped.insert(nOid, st.Blob(2));
    }
    std::sort(m_known.begin(), m_known.end(), [](const Known& a, const Known& b) {
        return a.nFingerprint != b.nFingerprint ? a.nFingerprint < b.nFingerprint : a.nOid < b.nOid;
    });
    return rc == SQLITE_DONE || (Clear(), false);
}

void CICalKnownSources::Clear()
{
    m_known = {};
    m_dropped = {};
}

int32_t CICalKnownSources::Find(uint64_t nFingerprint) const
{
    const auto it = std::lower_bound(m_known.begin(), m_known.end(), nFingerprint,
                                     [](const Known& k, uint64_t n) { return k.nFingerprint < n; });
    return it != m_known.end() && it->nFingerprint == nFingerprint ? it->nOid : 0;
}

void CICalKnownSources::AddDropped(int32_t nOid, QMap<QString, int>* pDropped) const
{
    const auto it = m_dropped.constFind(nOid);
    if (it == m_dropped.constEnd())
        return;
    QDataStream in(*it);
    in.setVersion(QDataStream::Qt_6_0);
    QMap<QString, int> dropped;
    in >> dropped;
    for (auto d = dropped.constBegin(); d != dropped.constEnd(); ++d)
        (*pDropped)[d.key()] += d.value();
}

QByteArray CICalKnownSources::Pack(const QMap<QString, int>& dropped)
{
    if (dropped.isEmpty())
        return {};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << dropped;
    return bytes;
}
