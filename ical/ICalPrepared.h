#pragma once
// What reading one top-level component hands to storing: the items as the file wants them
// stored, and why anything of it was skipped.
#include "calendar/AnniversaryFields.h"
#include "ical/CICalStream.h"
#include "pim/CItemRecord.h"
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

// One item as the file wants it stored.
struct ICalWanted {
    CItemRecord record;
    QVector<CItemRecord> exceptions;  // ascending original start
};

// An event that becomes a special day instead of an item.
struct ICalSpecialDay {
    QString strUid;
    AnniversaryFields day;
};

// One top-level component as the scan found it, with the texts of its changed occurrences
// when it is an event or a to-do that has any.
struct ICalScanned {
    ICalBlock block;
    QByteArray text;
    QVector<QByteArray> overrides;  // in file order
};

// One component read and checked.
struct ICalPrepared {
    QStringList skipped;        // "<UID>: <reason>", in file order
    QVector<ICalWanted> items;  // the item, then any completed occurrences of a recurring task
    QVector<ICalSpecialDay> specialDays;
    QMap<QString, int> dropped;  // what the store has no place for, with its count
    // The fingerprint of an event's or a to-do's text with its changed occurrences
    // (ICalFingerprint; 0 for other components).
    uint64_t nSource = 0;
    // Not read, because the store holds the item of that very text as it was stored from
    // it (at this OID); the component is kept to be read all the same if need be.
    int32_t nKnownOid = 0;
    int32_t nKnownDropped = -1;  // what reading it dropped (CICalKnownSources::AddDropped)
    ICalScanned known;
};

// One series of a rule split by weekday: its weekday with ordinal ("2MO") and its rule.
struct ICalRulePart {
    QString strName;
    CRecurrenceRule rule;
};

// "<UID>: <reason>", with "(no UID)" for an item without one.
inline QString ICalSkipLine(const QString& strUid, const QString& strReason)
{
    return QStringLiteral("%1: %2").arg(strUid.isEmpty() ? QStringLiteral("(no UID)") : strUid, strReason);
}
