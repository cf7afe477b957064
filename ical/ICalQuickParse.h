#pragma once
// The plainest events and to-dos read without libical's parser, which looks every
// property name up among all it knows and reads every time with sscanf: most of an
// import's reading went there. The component comes out as the parser makes it.
#include <QByteArray>
#include <libical/ical.h>

// A VEVENT or VTODO of these properties alone: UID, SUMMARY, DESCRIPTION, LOCATION,
// DTSTAMP, CREATED, LAST-MODIFIED, DTSTART, DTEND, DUE, COMPLETED, SEQUENCE, PRIORITY,
// PERCENT-COMPLETE, STATUS and RRULE, each on one line with a plain value (texts without
// escapes, commas or semicolons; times in their basic form) and no parameter but
// VALUE=DATE, VALUE=DATE-TIME and a plain TZID on times. Null for anything else, which is
// the parser's to read.
icalcomponent* ICalQuickParse(const QByteArray& text);

// A DATE ("20150601") or DATE-TIME ("20150601T103000", "...Z") in its basic form, as
// icaltime_from_string reads it; false for any other text.
bool ICalQuickTime(const char* p, qsizetype n, icaltimetype* pTime);
