#include "ical/CICalKnownSources.h"

#include "pim/CSqlStatement.h"
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <algorithm>

bool CICalKnownSources::Load(sqlite3* pDb)
{
    Clear();
    CSqlStatement last(pDb, "SELECT max(oid) FROM items");  // room for every item at once
    if (last.Step() == SQLITE_ROW)
        m_known.reserve(size_t(std::max<int64_t>(0, last.Int(0))));
    CSqlStatement st(pDb, "SELECT src, oid, src_dropped FROM items WHERE src IS NOT NULL");
    int rc = SQLITE_ROW;
    QHash<QByteArray, int32_t> sets;
    while ((rc = st.Step()) == SQLITE_ROW) {
        int32_t nDropped = -1;
        if (!st.IsNull(2)) {
            const QByteArray set = st.Blob(2);
            nDropped = sets.value(set, int32_t(m_droppedSets.size()));
            if (nDropped == m_droppedSets.size()) {
                sets.insert(set, nDropped);
                m_droppedSets.append(Unpack(set));
            }
        }
        m_known.push_back({static_cast<uint64_t>(st.Int(0)), static_cast<int32_t>(st.Int(1)), nDropped});
    }
    std::sort(m_known.begin(), m_known.end(), [](const Known& a, const Known& b) {
        return a.nFingerprint != b.nFingerprint ? a.nFingerprint < b.nFingerprint : a.nOid < b.nOid;
    });
    return rc == SQLITE_DONE || (Clear(), false);
}

void CICalKnownSources::Clear()
{
    m_known = {};
    m_droppedSets = {};
}

int32_t CICalKnownSources::Find(uint64_t nFingerprint, int32_t* pnDropped) const
{
    const auto it = std::lower_bound(m_known.begin(), m_known.end(), nFingerprint,
                                     [](const Known& k, uint64_t n) { return k.nFingerprint < n; });
    const bool bFound = it != m_known.end() && it->nFingerprint == nFingerprint;
    *pnDropped = bFound ? it->nDropped : -1;
    return bFound ? it->nOid : 0;
}

void CICalKnownSources::AddDropped(int32_t nDropped, QMap<QString, int>* pDropped) const
{
    if (nDropped < 0 || nDropped >= m_droppedSets.size())
        return;
    const QMap<QString, int>& dropped = m_droppedSets[nDropped];
    for (auto d = dropped.constBegin(); d != dropped.constEnd(); ++d)
        (*pDropped)[d.key()] += d.value();
}

QMap<QString, int> CICalKnownSources::Unpack(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    QMap<QString, int> dropped;
    in >> dropped;
    return dropped;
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
