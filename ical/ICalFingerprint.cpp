#include "ical/ICalFingerprint.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <bit>
#include <cstdlib>

namespace {

// Raised whenever a change to reading can turn a text into another item than before.
constexpr int kReadingRevision = 1;

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kWordMultiplier = 0xC2B2AE3D27D4EB4FULL;

uint64_t Step(uint64_t nHash, uint64_t nWord)
{
    return std::rotl(nHash ^ (nWord * kWordMultiplier), 29) * kMultiplier;
}

// Spreads every bit of n over all bits of the result.
uint64_t Finish(uint64_t n)
{
    n ^= n >> 33;
    n *= 0xFF51AFD7ED558CCDULL;
    n ^= n >> 33;
    n *= 0xC4CEB9FE1A85EC53ULL;
    n ^= n >> 33;
    return n;
}

QByteArray FileBytes(const char* pszPath, qint64 nMax)
{
    QFile file(QString::fromLatin1(pszPath));
    return file.open(QIODevice::ReadOnly) ? file.read(nMax) : QByteArray();
}

}  // namespace

uint64_t ICalFingerprint(uint64_t nSeed, QByteArrayView text)
{
    uint64_t nHash = Step(nSeed, uint64_t(text.size()));
    const char* p = text.data();
    qsizetype n = text.size();
    for (; n >= 8; p += 8, n -= 8)
        nHash = Step(nHash, qFromLittleEndian<uint64_t>(p));
    uint64_t nLast = 0;
    for (qsizetype i = 0; i < n; ++i)
        nLast |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    nHash = Finish(Step(nHash, nLast));
    return nHash == 0 ? 1 : nHash;
}

uint64_t ICalReadingSeed(bool bKeepSpecialDays, bool bPlainSpecialDays)
{
    constexpr qint64 kLocalZoneBytes = 1 << 16;
    constexpr qint64 kZoneRulesVersionBytes = 64;  // the first line names the tz release
    QByteArray context = "reading " + QByteArray::number(kReadingRevision) + " of " QUILLDAY_VERSION;
    context += "\nTZ=" + qgetenv("TZ");
    context += "\nspecial days " + QByteArray::number(int(bKeepSpecialDays) * 2 + int(bPlainSpecialDays));
    context += "\nzone rules " + FileBytes("/usr/share/zoneinfo/tzdata.zi", kZoneRulesVersionBytes).split('\n').value(0);
    context += "\nlocal zone " + QFile::symLinkTarget(QStringLiteral("/etc/localtime")).toUtf8() + '\n';
    context += FileBytes("/etc/localtime", kLocalZoneBytes);
    return ICalFingerprint(0, context);
}
