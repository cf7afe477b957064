// The quick reader of plain components against libical's parser: what it reads must come
// out exactly as the parser makes it, and whatever is not plain is left to the parser.
#include "ical/CICalStream.h"
#include "ical/ICalQuickParse.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string AsText(icalproperty* p)
{
    char* psz = icalproperty_as_ical_string_r(p);
    std::string s = psz;
    icalmemory_free_buffer(psz);
    return s;
}

bool SameTime(const icaltimetype& a, const icaltimetype& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute
        && a.second == b.second && a.is_date == b.is_date && a.is_daylight == b.is_daylight && a.zone == b.zone;
}

// Property by property: kind, value kind, parameters, the text libical writes, and a
// time's every field (its zone too).
void ExpectSameComponent(icalcomponent* pQuick, icalcomponent* pParsed, const char* pszText)
{
    ASSERT_NE(pParsed, nullptr) << pszText;
    EXPECT_EQ(icalcomponent_isa(pQuick), icalcomponent_isa(pParsed)) << pszText;
    EXPECT_EQ(icalcomponent_count_components(pParsed, ICAL_ANY_COMPONENT), 0) << pszText;
    icalproperty* q = icalcomponent_get_first_property(pQuick, ICAL_ANY_PROPERTY);
    icalproperty* p = icalcomponent_get_first_property(pParsed, ICAL_ANY_PROPERTY);
    for (; q != nullptr && p != nullptr;
         q = icalcomponent_get_next_property(pQuick, ICAL_ANY_PROPERTY),
         p = icalcomponent_get_next_property(pParsed, ICAL_ANY_PROPERTY)) {
        const std::string strParsed = AsText(p);
        EXPECT_EQ(AsText(q), strParsed) << pszText;
        EXPECT_EQ(icalproperty_isa(q), icalproperty_isa(p)) << strParsed;
        EXPECT_EQ(icalproperty_count_parameters(q), icalproperty_count_parameters(p)) << strParsed;
        icalvalue* vq = icalproperty_get_value(q);
        icalvalue* vp = icalproperty_get_value(p);
        ASSERT_EQ(icalvalue_isa(vq), icalvalue_isa(vp)) << strParsed;
        if (icalvalue_isa(vp) == ICAL_DATETIME_VALUE || icalvalue_isa(vp) == ICAL_DATE_VALUE) {
            EXPECT_TRUE(SameTime(icalvalue_get_datetime(vq), icalvalue_get_datetime(vp))) << strParsed;
        }
    }
    EXPECT_EQ(q, nullptr) << "more properties than the parser's: " << pszText;
    EXPECT_EQ(p, nullptr) << "fewer properties than the parser's: " << pszText;
}

TEST(ICalQuickParse, PlainComponentsComeOutAsTheParserMakesThem)
{
    const char* const texts[] = {
        "BEGIN:VEVENT\r\nUID:ev-3@bench.invalid\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20100406T161500\r\n"
        "DTEND:20100406T164500\r\nSUMMARY:Report event 3\r\nLOCATION:Room 101\r\nEND:VEVENT\r\n",
        // all day; line ends of LF alone, and none after the last line
        "BEGIN:VEVENT\nUID:a\nDTSTART;VALUE=DATE:20150601\nDTEND;VALUE=DATE:20150603\nSUMMARY:Trip\nEND:VEVENT",
        "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Europe/Berlin:20150601T100000\r\n"
        "DTEND;VALUE=DATE-TIME;TZID=America/New_York:20150601T110000\r\nSEQUENCE:3\r\nSTATUS:CONFIRMED\r\n"
        "CREATED:20140101T101010Z\r\nLAST-MODIFIED:20140102T000000Z\r\nDESCRIPTION:Café at 10: all (day), then more\r\nEND:VEVENT\r\n",
        "BEGIN:VTODO\r\nUID:t-1\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:회의 준비\r\nSTATUS:NEEDS-ACTION\r\nPRIORITY:1\r\n"
        "DUE;VALUE=DATE:20150605\r\nDTSTART:20150601T083000\r\nPERCENT-COMPLETE:100\r\nCOMPLETED:20150604T120000Z\r\n"
        "END:VTODO\r\n",
        "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20150601T090000\r\nDTEND:20150601T093000\r\n"
        "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20151231T235959Z\r\nSUMMARY:Stand-up, Monday\r\nEND:VEVENT\r\n",
        "BEGIN:VEVENT\r\nUID:zz\r\nDTSTART;TZID=Europe/Berlin:20150601T100000Z\r\n"
        "DTEND;VALUE=DATE-TIME:20150601T110000\r\nEND:VEVENT\r\n",
        "BEGIN:VEVENT\r\nUID:r2\r\nDTSTART;VALUE=DATE:20150601\r\nRRULE:FREQ=MONTHLY;BYDAY=2MO,-1FR;COUNT=10\r\n"
        "RRULE:FREQ=YEARLY\r\nSUMMARY:Two rules\r\nSUMMARY:and two summaries\r\nEND:VEVENT\r\n",
    };
    for (const char* pszText : texts) {
        icalcomponent* pQuick = ICalQuickParse(QByteArray(pszText));
        ASSERT_NE(pQuick, nullptr) << pszText;
        icalcomponent* pParsed = icalparser_parse_string(pszText);
        ExpectSameComponent(pQuick, pParsed, pszText);
        icalcomponent_free(pQuick);
        icalcomponent_free(pParsed);
    }
}

// Other programs' files of the tests: wherever the quick reader takes a component, it
// reads it as the parser does.
TEST(ICalQuickParse, FixtureComponentsComeOutAsTheParserMakesThem)
{
    const QString strFixtures = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures"));
    int nQuick = 0;
    for (QDirIterator it(strFixtures, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QString strError;
        const bool bScanned = CICalStream(&file).Scan(
            [&](const ICalBlock&, const QByteArray& text) {
                icalcomponent* pQuick = ICalQuickParse(text);
                if (pQuick == nullptr)
                    return true;
                ++nQuick;
                icalcomponent* pParsed = icalparser_parse_string(text.constData());
                ExpectSameComponent(pQuick, pParsed, text.constData());
                icalcomponent_free(pQuick);
                icalcomponent_free(pParsed);
                return true;
            },
            &strError);
        EXPECT_TRUE(bScanned) << file.fileName().toStdString() << ": " << strError.toStdString();
    }
    EXPECT_GE(nQuick, 10);
}

TEST(ICalQuickParse, WhatIsNotPlainIsLeftToTheParser)
{
    const char* const lines[] = {
        "SUMMARY:Lunch\\, Bob",                // an escape
        "SUMMARY:a;b",
        "SUMMARY:",                            // no value
        "SUMMARY: Lunch",                      // spaces the parser trims
        "SUMMARY:Lunch ",
        "SUMMARY;LANGUAGE=de:Mittag",          // a parameter of a text
        "summary:lower case",
        "CATEGORIES:Work",                     // a property not read quickly
        "X-QUILLDAY-INK:AAAA",
        "DTSTART:20150601",                    // a date without VALUE=DATE
        "DTSTART;VALUE=DATE:20150601T100000",  // a date-time with it
        "DTSTART:20151301T100000",             // month 13
        "DTSTART:30010101T000000",             // after the years libical's values keep
        "DTSTART:2015-06-01T10:00:00",
        "DTSTART:20150601T1000",
        "DTSTART:20150601T100000+01",
        "DTSTART;TZID=\"Europe/Berlin\":20150601T100000",
        "DTSTART;TZID=:20150601T100000",
        "DTSTART;TZID=A;TZID=B:20150601T100000",
        "DTSTART;TZID=A,B:20150601T100000",
        "DTSTART;X-FOO=1:20150601T100000",
        "DTSTART;VALUE=DATE-TIME;:20150601T100000",
        "STATUS:SOMETIMES",
        "STATUS:confirmed",
        "PRIORITY:-1",
        "PRIORITY:1234567890",
        "SEQUENCE:2a",
        "RRULE:FREQ=SOMETIMES",
        "RRULE:FREQ=DAILY,FREQ=WEEKLY",
        "RRULE:freq=daily",
        "RRULE:INTERVAL=2;FREQ=DAILY",
        "RRULE:FREQ=DAILY;NOPE=1",
        "RRULE:FREQ=DAILY;COUNT=1234567890",   // more digits than libical reads rightly
        " folded on",
        "",
        "BEGIN:VALARM\r\nTRIGGER:-PT15M\r\nACTION:DISPLAY\r\nEND:VALARM",
    };
    for (const char* pszLine : lines) {
        const QByteArray text = QByteArray("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20150601T100000\r\n") + pszLine
                              + "\r\nSUMMARY:s\r\nEND:VEVENT\r\n";
        EXPECT_EQ(ICalQuickParse(text), nullptr) << pszLine;
    }
    const char* const wholes[] = {
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n",
        "BEGIN:VJOURNAL\r\nUID:j\r\nEND:VJOURNAL\r\n",
        "BEGIN:VEVENT\r\nUID:x\r\nEND:VTODO\r\n",
        "BEGIN:VEVENT\r\nUID:x\r\n",                            // no end
        "BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\nSUMMARY:after\r\n",  // text after the end
    };
    for (const char* pszText : wholes)
        EXPECT_EQ(ICalQuickParse(QByteArray(pszText)), nullptr) << pszText;
}

TEST(ICalQuickParse, TimesAreReadAsLibicalReadsThem)
{
    for (const char* psz : {"20150601", "20150601T103000", "20150601T103000Z", "00010101T000000Z", "29991231T235960",
                            "20240229"}) {
        icaltimetype t;
        ASSERT_TRUE(ICalQuickTime(psz, qsizetype(strlen(psz)), &t)) << psz;
        EXPECT_TRUE(SameTime(t, icaltime_from_string(psz))) << psz;
    }
    for (const char* psz : {"2015060", "20150600", "20150601X103000", "20150601T243000", "20150601T106000",
                            "20150601T103000z", "2015060aT103000", ""}) {
        icaltimetype t;
        EXPECT_FALSE(ICalQuickTime(psz, qsizetype(strlen(psz)), &t)) << psz;
    }
}

}  // namespace
