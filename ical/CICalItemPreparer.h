#pragma once
// Everything of an import short of the store, for one top-level component at a time:
// reading, checking and shaping its item with its changed occurrences. One per reading
// thread, each with its own time zones and counts of what was dropped, so that the
// threads share nothing but what stays unchanged while they run.
#include "ical/CICalItemReader.h"
#include "ical/CICalOverrides.h"
#include "ical/CICalStream.h"
#include "ical/CICalZones.h"
#include "ical/ICalPrepared.h"
#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>
#include <cstdint>

class CICalKnownSources;

class CICalItemPreparer {
public:
    // The file's zones are loaded again into the preparer's own. nSeed is the fingerprint
    // of all that decides what reading a component's text gives besides that text
    // (ICalReadingSeed and the file's zones); components whose text pKnown knows are not
    // read (with a null pKnown, every component is).
    CICalItemPreparer(const CICalZones& fileZones, bool bKeepSpecialDays, bool bPlainSpecialDays, uint64_t nSeed,
                      const CICalKnownSources* pKnown);

    void Prepare(const ICalScanned& scanned, ICalPrepared* pOut);
    // The series that took their changed occurrences (CICalOverrideIndex::KeyOf).
    const QSet<QString>& UsedOverrides() const { return m_usedOverrides; }

private:
    void PrepareItem(const ICalScanned& scanned, ICalPrepared* pOut);

    CICalZones m_zones;
    CICalItemReader m_reader;
    CICalOverrides m_overrides;
    const bool m_bKeepSpecialDays;
    const bool m_bPlainSpecialDays;
    const uint64_t m_nSeed;
    const CICalKnownSources* m_pKnown;
    QSet<QString> m_usedOverrides;
};
