// Change stamps as the store keeps them: UTC, yyyyMMddTHHmmssZ.
#include "tests/support/PimTestStore.h"
#include "ical/ICalStamp.h"

#include <gtest/gtest.h>

namespace {

TEST(ICalStamp, StampsAreWrittenInUtcWithEveryDigit)
{
    SetTestZoneAndPattern("EST5EDT,M3.2.0,M11.1.0", "M/d/yy");
    const struct {
        const char* pszIn;
        const char* pszStamp;
    } cases[] = {
        {"20240102T030405Z", "20240102T030405Z"},
        {"00010101T000000Z", "00010101T000000Z"},
        {"29991231T235959Z", "29991231T235959Z"},
        {"20240102", "20240102T000000Z"},         // a date: its midnight
        {"20240702T080000", "20240702T120000Z"},  // local (daylight) time
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtcStampText(icaltime_from_string(c.pszIn)).toStdString(), c.pszStamp) << c.pszIn;
    EXPECT_EQ(UtcStampText(icaltime_null_time()).toStdString(), "19700101T000000Z");
}

}  // namespace
