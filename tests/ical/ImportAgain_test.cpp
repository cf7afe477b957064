// A file imported again into the store it was imported into: when the file is large beside
// the store, the texts whose items stay as they were stored are not read again, yet the
// import tells and stores what reading them tells; an item changed since, or a text that
// reading would now turn into another item, is read again.
#include "tests/support/PimTestStore.h"
#include "ical/CICalImporter.h"
#include "pim/CPimStore.h"
#include "pim/IAppointment.h"
#include "pim/IRecurrencePattern.h"
#include "pim/ITask.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr const char* kZone = "EST5EDT,M3.2.0,M11.1.0";

QByteArray Component(const char* pszName, const QByteArray& body)
{
    return QByteArray("BEGIN:") + pszName + "\r\nDTSTAMP:20240101T000000Z\r\n" + body + "END:" + pszName + "\r\n";
}

QByteArray Calendar(const QByteArray& components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quillday tests//again//EN\r\n" + components
         + "END:VCALENDAR\r\n";
}

// A zone of the file's own, an hour east of UTC, or two.
QByteArray OwnZone(int nHours)
{
    const QByteArray offset = "+0" + QByteArray::number(nHours) + "00";
    return "BEGIN:VTIMEZONE\r\nTZID:Own\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:" + offset
         + "\r\nTZOFFSETTO:" + offset + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

// Plain events enough for an import to look for the texts the store knows.
constexpr int kFillers = 300;

QByteArray Fillers()
{
    QByteArray fillers;
    for (int i = 0; i < kFillers; ++i)
        fillers += Component("VEVENT", "UID:filler" + QByteArray::number(i) + "\r\nDTSTART:20240311T080000\r\n"
                                       "SUMMARY:filler\r\n");
    return fillers;
}

// "<n> added, <n> updated, <n> unchanged, <n> skipped." of an import of File(), the
// fillers among the unchanged (or the added, when nothing is unchanged).
std::string Counts(int nAdded, int nUpdated, int nUnchanged, int nSkipped)
{
    (nAdded > 0 ? nAdded : nUnchanged) += kFillers;
    return QStringLiteral("%1 added, %2 updated, %3 unchanged, %4 skipped.")
        .arg(nAdded).arg(nUpdated).arg(nUnchanged).arg(nSkipped).toStdString();
}

// An item of each kind the store keeps apart, with something the store drops and a UID
// that two items have.
QByteArray File(int nOwnZoneHours = 1)
{
    return Calendar(
        OwnZone(nOwnZoneHours) + Fillers()
        + Component("VEVENT", "UID:single\r\nDTSTART:20240305T140000Z\r\nDTEND:20240305T150000Z\r\nSUMMARY:single\r\n"
                              "DESCRIPTION:its notes\r\n")
        + Component("VEVENT", "UID:series\r\nDTSTART:20240304T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
                              "SUMMARY:series\r\n")
        + Component("VEVENT", "UID:series\r\nRECURRENCE-ID:20240306T090000\r\nDTSTART:20240306T110000\r\n"
                              "DURATION:PT1H\r\nSUMMARY:moved\r\n")
        + Component("VTODO", "UID:task\r\nDUE:20240307T170000\r\nSUMMARY:task\r\n")
        + Component("VEVENT", "UID:zoned\r\nDTSTART;TZID=Own:20240308T090000\r\nSUMMARY:zoned\r\n")
        + Component("VEVENT", "UID:birthday\r\nDTSTART;VALUE=DATE:19900409\r\nRRULE:FREQ=YEARLY\r\n"
                              "SUMMARY:birthday\r\n")
        + Component("VEVENT", "UID:twice\r\nDTSTART:20240310T080000\r\nSUMMARY:twice\r\n")
        + Component("VEVENT", "UID:twice\r\nDTSTART:20240310T080000\r\nSUMMARY:twice\r\n"));
}

struct Outcome {
    bool bOk = false;
    QString strCounts;
    QStringList leftOut;
    QStringList specialDays;
};

class ImportAgain : public ::testing::Test {
protected:
    void SetUp() override { SetTestZoneAndPattern(kZone, "M/d/yy"); }
    void TearDown() override { SetTestZoneAndPattern(kZone, "M/d/yy"); }

    static Outcome Import(CTestStore& store, const QByteArray& text, bool bKeepSpecialDays = false)
    {
        CICalImporter importer(store.App().GetStore());
        if (bKeepSpecialDays)
            importer.KeepSpecialDays(true);
        Outcome out;
        QString strError;
        out.bOk = importer.ImportText(text, &strError);
        EXPECT_TRUE(out.bOk) << strError.toStdString();
        out.strCounts = importer.CountsLine();
        out.leftOut = importer.LeftOut();
        for (const ICalSpecialDay& day : importer.SpecialDays())
            out.specialDays << day.strUid;
        return out;
    }

    static void Exec(CTestStore& store, const char* pszSql)
    {
        EXPECT_EQ(sqlite3_exec(store.App().GetStore()->Db(), pszSql, nullptr, nullptr, nullptr), SQLITE_OK) << pszSql;
    }

    static QString Value(CTestStore& store, const QByteArray& sql) { return StoreSqlValue(store.Path(), sql.constData()); }

    static int32_t OidOf(CTestStore& store, const char* pszUid)
    {
        return Value(store, QByteArray("SELECT oid FROM items WHERE series IS NULL AND uid='") + pszUid + "'").toInt();
    }

    // The occurrence of the file's series that starts at dtStart; null when there is none.
    static std::unique_ptr<IAppointment> OccurrenceOf(CTestStore& store, DATE dtStart)
    {
        auto pSeries = store.Item<IAppointment>(OidOf(store, "series"));
        std::unique_ptr<IRecurrencePattern> pPattern;
        std::unique_ptr<IAppointment> pOcc;
        if (pSeries)
            pSeries->GetRecurrencePattern(&pPattern);
        if (pPattern)
            pPattern->GetOccurrence(dtStart, &pOcc);
        return pOcc;
    }

    static QString SubjectOf(CTestStore& store, const char* pszUid)
    {
        return Value(store, QByteArray("SELECT subject FROM items WHERE series IS NULL AND uid='") + pszUid + "'");
    }
};

TEST_F(ImportAgain, AKnownTextTellsWhatReadingItTells)
{
    CTestStore known, forgotten;
    const Outcome first = Import(known, File());
    EXPECT_EQ(first.strCounts.toStdString(), Counts(7, 0, 0, 0));
    Import(forgotten, File());
    // A link to a server that must not be taken for a change to send.
    Exec(forgotten, "INSERT INTO sync_link(oid, account, href, etag) SELECT oid, 'a', '/single', 'e' FROM items"
                    " WHERE uid='single'");
    Exec(forgotten, "UPDATE items SET src=NULL, src_dropped=NULL");

    const Outcome again = Import(known, File());
    const Outcome read = Import(forgotten, File());
    EXPECT_EQ(again.strCounts.toStdString(), Counts(0, 0, 7, 0));
    EXPECT_EQ(again.strCounts, read.strCounts);
    EXPECT_EQ(again.leftOut, read.leftOut);
    EXPECT_EQ(again.leftOut.join(u'\n').toStdString(),
              "Kept twice as twice#2: an earlier item of the file has that UID\n"
              "Dropped DUE time of day of a to-do (its date kept): 1");
    EXPECT_TRUE(StoreRows(*known.App().GetStore()) == StoreRows(*forgotten.App().GetStore()));
    EXPECT_EQ(Value(forgotten, "SELECT dirty FROM sync_link"), "0");
    // Each item but the renamed one is known by its text again.
    EXPECT_EQ(Value(forgotten, "SELECT count(src) FROM items WHERE series IS NULL"), QString::number(6 + kFillers));
}

TEST_F(ImportAgain, AKnownTextIsNotReadAgain)
{
    CTestStore store;
    Import(store, File());
    // Behind the program's back, which no write of its own does: the stored item stays as
    // the store says it was stored.
    Exec(store, "UPDATE items SET subject='changed behind its back' WHERE uid='single'");
    EXPECT_EQ(Import(store, File()).strCounts.toStdString(), Counts(0, 0, 7, 0));
    EXPECT_EQ(SubjectOf(store, "single"), "changed behind its back");
    // A few items are read, as looking for them among all the store knows would cost more.
    const QByteArray single = Component("VEVENT", "UID:single\r\nDTSTART:20240305T140000Z\r\n"
                                                  "DTEND:20240305T150000Z\r\nSUMMARY:single\r\nDESCRIPTION:its notes\r\n");
    EXPECT_EQ(Import(store, Calendar(single)).strCounts.toStdString(), "0 added, 1 updated, 0 unchanged, 0 skipped.");
    EXPECT_EQ(SubjectOf(store, "single"), "single");
}

TEST_F(ImportAgain, AnItemChangedSinceIsReadAgain)
{
    using Change = std::function<void(CTestStore&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"subject",
         [](CTestStore& store) {
             auto p = store.Item<IAppointment>(OidOf(store, "single"));
             p->put_Subject(QStringLiteral("renamed"));
             ASSERT_EQ(p->Save(), S_OK);
         }},
        {"notes",
         [](CTestStore& store) {
             auto p = store.Item<IAppointment>(OidOf(store, "single"));
             p->put_Body(QStringLiteral("other notes"));
             ASSERT_EQ(p->Save(), S_OK);
         }},
        {"an occurrence moved",
         [](CTestStore& store) {
             auto pOcc = OccurrenceOf(store, Dt(2024, 3, 5, 9));
             ASSERT_TRUE(pOcc);
             pOcc->put_Start(Dt(2024, 3, 5, 12));
             pOcc->put_End(Dt(2024, 3, 5, 13));
             ASSERT_EQ(pOcc->Save(), S_OK);
         }},
        {"a moved occurrence deleted",
         [](CTestStore& store) {
             auto pOcc = OccurrenceOf(store, Dt(2024, 3, 6, 11));
             ASSERT_TRUE(pOcc);
             ASSERT_EQ(pOcc->Delete(), S_OK);
         }},
        {"a task completed",
         [](CTestStore& store) {
             auto p = store.Item<ITask>(OidOf(store, "task"));
             p->put_Complete(VARIANT_TRUE);
             ASSERT_EQ(p->Save(), S_OK);
         }},
    };
    // The same change in a store that never knew the texts tells what reading gives.
    for (const auto& [pszChange, fnChange] : changes) {
        CTestStore store, forgotten;
        for (CTestStore* p : {&store, &forgotten}) {
            Import(*p, File());
            fnChange(*p);
        }
        Exec(forgotten, "UPDATE items SET src=NULL, src_dropped=NULL");
        const Outcome again = Import(store, File());
        const Outcome read = Import(forgotten, File());
        EXPECT_NE(again.strCounts.toStdString(), Counts(0, 0, 7, 0)) << pszChange;
        EXPECT_EQ(again.strCounts, read.strCounts) << pszChange;
        EXPECT_EQ(again.leftOut, read.leftOut) << pszChange;
        EXPECT_TRUE(StoreRows(*store.App().GetStore()) == StoreRows(*forgotten.App().GetStore())) << pszChange;
    }
}

TEST_F(ImportAgain, WhatReadingDependsOnHasTheTextsReadAgain)
{
    {  // another local zone: the UTC times of the single item fall on other wall times
        CTestStore store;
        Import(store, File());
        SetTestZoneAndPattern("CET-1CEST,M3.5.0,M10.5.0/3", "M/d/yy");
        EXPECT_EQ(Import(store, File()).strCounts.toStdString(), Counts(0, 2, 5, 0));
        SetTestZoneAndPattern(kZone, "M/d/yy");
    }
    {  // the file's own zone moved: its item starts at another time
        CTestStore store;
        Import(store, File(1));
        EXPECT_EQ(Import(store, File(2)).strCounts.toStdString(), Counts(0, 1, 6, 0));
    }
    {  // special days kept apart: the yearly all-day event is one
        CTestStore store;
        Import(store, File());
        const Outcome kept = Import(store, File(), true);
        EXPECT_EQ(kept.specialDays, QStringList{QStringLiteral("birthday")});
        EXPECT_EQ(kept.strCounts.toStdString(), Counts(0, 0, 6, 0));
    }
}

}  // namespace
