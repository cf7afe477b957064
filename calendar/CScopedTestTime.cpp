#include "calendar/CScopedTestTime.h"
#include "calendar/ZoneRules.h"
#include "platform/Clock.h"
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

CScopedTestTime::CScopedTestTime(const char* pszZone)
    : m_nOldUseDST(g_bUseDST)
{
    if (qEnvironmentVariableIsSet("TZ"))
        m_oldZone = qgetenv("TZ").toStdString();
    UseZone(pszZone);
}

CScopedTestTime::~CScopedTestTime()
{
    if (m_bClockFixed)
        SetFixedLocalTime(std::nullopt);
    UseZone(m_oldZone ? m_oldZone->c_str() : nullptr);
    g_bUseDST = m_nOldUseDST;
}

void CScopedTestTime::SetNow(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond,
                             int nMilliseconds)
{
    SetFixedLocalTime(MakeSystemTime(nYear, nMonth, nDay, nHour, nMinute, nSecond, nMilliseconds));
    m_bClockFixed = true;
}

SYSTEMTIME CScopedTestTime::MakeSystemTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond,
                                           int nMilliseconds)
{
    SYSTEMTIME st;
    st.wYear = static_cast<uint16_t>(nYear);
    st.wMonth = static_cast<uint16_t>(nMonth);
    st.wDay = static_cast<uint16_t>(nDay);
    st.wHour = static_cast<uint16_t>(nHour);
    st.wMinute = static_cast<uint16_t>(nMinute);
    st.wSecond = static_cast<uint16_t>(nSecond);
    st.wMilliseconds = static_cast<uint16_t>(nMilliseconds);
    return st;
}

// Null unsets TZ. Through Qt, which guards the environment against its other readers (Qt
// Test's watchdog thread reads it as each test function starts).
void CScopedTestTime::UseZone(const char* pszZone)
{
    if (pszZone)
        qputenv("TZ", QByteArray(pszZone));
    else
        qunsetenv("TZ");
    tzset();
    ResetTimeZoneCache();
}
