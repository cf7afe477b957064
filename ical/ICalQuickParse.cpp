#include "ical/ICalQuickParse.h"

#include "ical/ICalTimes.h"
#include <QByteArrayView>
#include <algorithm>
#include <string>

namespace {

enum class ValueType { Text, Time, Integer, Status, Recur };

struct KnownProperty {
    QByteArrayView name;
    icalproperty_kind kind;
    ValueType type;
};

constexpr KnownProperty kProperties[] = {
    {"UID", ICAL_UID_PROPERTY, ValueType::Text},
    {"SUMMARY", ICAL_SUMMARY_PROPERTY, ValueType::Text},
    {"DESCRIPTION", ICAL_DESCRIPTION_PROPERTY, ValueType::Text},
    {"LOCATION", ICAL_LOCATION_PROPERTY, ValueType::Text},
    {"DTSTAMP", ICAL_DTSTAMP_PROPERTY, ValueType::Time},
    {"CREATED", ICAL_CREATED_PROPERTY, ValueType::Time},
    {"LAST-MODIFIED", ICAL_LASTMODIFIED_PROPERTY, ValueType::Time},
    {"DTSTART", ICAL_DTSTART_PROPERTY, ValueType::Time},
    {"DTEND", ICAL_DTEND_PROPERTY, ValueType::Time},
    {"DUE", ICAL_DUE_PROPERTY, ValueType::Time},
    {"COMPLETED", ICAL_COMPLETED_PROPERTY, ValueType::Time},
    {"SEQUENCE", ICAL_SEQUENCE_PROPERTY, ValueType::Integer},
    {"PRIORITY", ICAL_PRIORITY_PROPERTY, ValueType::Integer},
    {"PERCENT-COMPLETE", ICAL_PERCENTCOMPLETE_PROPERTY, ValueType::Integer},
    {"STATUS", ICAL_STATUS_PROPERTY, ValueType::Status},
    {"RRULE", ICAL_RRULE_PROPERTY, ValueType::Recur},
};

struct KnownStatus {
    QByteArrayView name;
    icalproperty_status status;
};

constexpr KnownStatus kStatuses[] = {
    {"TENTATIVE", ICAL_STATUS_TENTATIVE}, {"CONFIRMED", ICAL_STATUS_CONFIRMED},
    {"CANCELLED", ICAL_STATUS_CANCELLED}, {"NEEDS-ACTION", ICAL_STATUS_NEEDSACTION},
    {"COMPLETED", ICAL_STATUS_COMPLETED}, {"IN-PROCESS", ICAL_STATUS_INPROCESS},
};

const KnownProperty* FindProperty(QByteArrayView name)
{
    for (const KnownProperty& p : kProperties) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of the nDigits digits at p; -1 when one is not a digit.
int Digits(const char* p, int nDigits)
{
    int n = 0;
    for (int i = 0; i < nDigits; ++i) {
        if (!IsDigit(p[i]))
            return -1;
        n = n * 10 + (p[i] - '0');
    }
    return n;
}

// A text the parser keeps as it stands: no escapes, semicolons, quotes or control
// characters, nor spaces at its ends, which it trims. (It splits a list of values at
// commas, but never a text.)
bool IsPlainText(QByteArrayView v)
{
    if (v.startsWith(' ') || v.endsWith(' '))
        return false;
    for (const char c : v) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ';' || c == '"')
            return false;
    }
    return true;
}

// The parameters a time may have: VALUE=DATE or VALUE=DATE-TIME, and a TZID without
// quotes or separators. False for any other.
struct TimeParameters {
    bool bDate = false;
    bool bValue = false;
    QByteArrayView tzid;
};

bool ReadParameter(QByteArrayView param, TimeParameters* pOut)
{
    if (param.startsWith("VALUE=") && !pOut->bValue) {
        const QByteArrayView value = param.sliced(6);
        pOut->bValue = true;
        pOut->bDate = value == "DATE";
        return pOut->bDate || value == "DATE-TIME";
    }
    if (param.startsWith("TZID=") && pOut->tzid.isEmpty()) {
        pOut->tzid = param.sliced(5);
        return !pOut->tzid.isEmpty() && IsPlainText(pOut->tzid) && !pOut->tzid.contains(':')
            && !pOut->tzid.contains(',');
    }
    return false;
}

icalvalue* TimeValue(QByteArrayView v, const TimeParameters& params)
{
    // libical's constructors keep no time after its last year (the parser keeps any).
    constexpr int kLibicalLastYear = 3000;
    icaltimetype t;
    // A date needs VALUE=DATE, which a date-time must not have.
    if (!ICalQuickTime(v.data(), v.size(), &t) || bool(t.is_date) != params.bDate || t.year > kLibicalLastYear)
        return nullptr;
    return t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t);
}

icalvalue* IntegerValue(QByteArrayView v)
{
    const int nDigits = int(v.size());
    const int n = nDigits >= 1 && nDigits <= kMaxIcalDigits ? Digits(v.data(), nDigits) : -1;
    return n >= 0 ? icalvalue_new_integer(n) : nullptr;
}

icalvalue* StatusValue(QByteArrayView v)
{
    for (const KnownStatus& s : kStatuses) {
        if (s.name == v)
            return icalvalue_new_status(s.status);
    }
    return nullptr;
}

// One rule (FREQ first and once) of capitals, digits and its separators.
icalvalue* RecurValue(const std::string& v)
{
    const auto bPlain = [](char c) {
        return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '=' || c == ';' || c == ',' || c == '+' || c == '-';
    };
    if (v.rfind("FREQ=", 0) != 0 || v.find("FREQ=", 1) != std::string::npos || !std::all_of(v.cbegin(), v.cend(), bPlain)
        || HasLongNumber(QByteArrayView(v.data(), qsizetype(v.size()))))
        return nullptr;
    icalerror_clear_errno();
    const icalrecurrencetype rule = icalrecurrencetype_from_string(v.c_str());
    if (icalerrno != ICAL_NO_ERROR || rule.freq == ICAL_NO_RECURRENCE) {
        icalerror_clear_errno();
        return nullptr;
    }
    return icalvalue_new_recur(rule);
}

// One content line as a property; null when it is not of the plain kind.
icalproperty* ReadProperty(QByteArrayView line)
{
    const qsizetype nColon = line.indexOf(':');
    if (nColon <= 0 || nColon + 1 == line.size())
        return nullptr;
    QByteArrayView head = line.first(nColon);
    const QByteArrayView value = line.sliced(nColon + 1);
    const qsizetype nSemicolon = head.indexOf(';');
    const KnownProperty* pKnown = FindProperty(nSemicolon < 0 ? head : head.first(nSemicolon));
    if (pKnown == nullptr)
        return nullptr;
    TimeParameters params;
    if (nSemicolon >= 0) {
        if (pKnown->type != ValueType::Time)
            return nullptr;
        // Each between semicolons, an empty one too (which no parameter reads).
        for (QByteArrayView rest = head.sliced(nSemicolon + 1);;) {
            const qsizetype nNext = rest.indexOf(';');
            if (!ReadParameter(nNext < 0 ? rest : rest.first(nNext), &params))
                return nullptr;
            if (nNext < 0)
                break;
            rest = rest.sliced(nNext + 1);
        }
    }
    // The other values are read strictly by their own kind.
    if (pKnown->type == ValueType::Text && !IsPlainText(value))
        return nullptr;
    icalvalue* pValue = nullptr;
    switch (pKnown->type) {
    case ValueType::Text:
        pValue = icalvalue_new_text(std::string(value.data(), size_t(value.size())).c_str());
        break;
    case ValueType::Time:
        pValue = TimeValue(value, params);
        break;
    case ValueType::Integer:
        pValue = IntegerValue(value);
        break;
    case ValueType::Status:
        pValue = StatusValue(value);
        break;
    case ValueType::Recur:
        pValue = RecurValue(std::string(value.data(), size_t(value.size())));
        break;
    }
    if (pValue == nullptr)
        return nullptr;
    icalproperty* pProp = icalproperty_new(pKnown->kind);
    icalproperty_set_value(pProp, pValue);
    if (!params.tzid.isEmpty()) {
        const std::string tzid(params.tzid.data(), size_t(params.tzid.size()));
        icalproperty_add_parameter(pProp, icalparameter_new_tzid(tzid.c_str()));
    }
    if (params.bValue)
        icalproperty_add_parameter(pProp, icalparameter_new_value(params.bDate ? ICAL_VALUE_DATE : ICAL_VALUE_DATETIME));
    return pProp;
}

// The line at *pnPos without its line end, and *pnPos past it.
QByteArrayView NextLine(const QByteArray& text, qsizetype* pnPos)
{
    qsizetype nEol = text.indexOf('\n', *pnPos);
    if (nEol < 0)
        nEol = text.size();
    QByteArrayView line(text.constData() + *pnPos, nEol - *pnPos);
    *pnPos = nEol + 1;
    return line.endsWith('\r') ? line.chopped(1) : line;
}

}  // namespace

bool ICalQuickTime(const char* p, qsizetype n, icaltimetype* pTime)
{
    if (n != 8 && n != 15 && !(n == 16 && p[15] == 'Z'))
        return false;
    icaltimetype t = icaltime_null_time();
    t.year = Digits(p, 4);
    t.month = Digits(p + 4, 2);
    t.day = Digits(p + 6, 2);
    if (t.year < 0 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31)
        return false;
    t.is_date = n == 8;
    if (n > 8) {
        t.hour = Digits(p + 9, 2);
        t.minute = Digits(p + 11, 2);
        t.second = Digits(p + 13, 2);
        if (p[8] != 'T' || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
            return false;
        if (n == 16)
            t.zone = icaltimezone_get_utc_timezone();
    }
    *pTime = t;
    return true;
}

icalcomponent* ICalQuickParse(const QByteArray& text)
{
    qsizetype nPos = 0;
    const QByteArrayView begin = NextLine(text, &nPos);
    const bool bEvent = begin == "BEGIN:VEVENT";
    if (!bEvent && begin != "BEGIN:VTODO")
        return nullptr;
    const QByteArrayView end = bEvent ? QByteArrayView("END:VEVENT") : QByteArrayView("END:VTODO");
    icalcomponent* pComp = icalcomponent_new(bEvent ? ICAL_VEVENT_COMPONENT : ICAL_VTODO_COMPONENT);
    while (nPos < text.size()) {
        const QByteArrayView line = NextLine(text, &nPos);
        if (line == end && nPos >= text.size())
            return pComp;
        icalproperty* pProp = ReadProperty(line);
        if (pProp == nullptr)
            break;
        icalcomponent_add_property(pComp, pProp);
    }
    icalcomponent_free(pComp);
    return nullptr;
}
