/*
 * Parses an HTTP date strictly and converts it to seconds since the platform's reference date. The
 * text is split into fields, names and ranges are checked, and a day count from the calendar
 * helpers is combined with the time of day and zone offset.
 */
#include "NativeKits/NewsClient/FNHttpDate.h"

#include "Platform/AppKit/PlatformDate.h"

#include <cstdio>
#include <cstring>

namespace
{
const char* const kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct ZoneOffset
{
    const char* name;
    int hours;
};
const ZoneOffset kZones[] = {{"GMT", 0}, {"UTC", 0}, {"UT", 0}, {"EST", -5}, {"EDT", -4}, {"CST", -6}, {"CDT", -5},
    {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};

// Gives -1 for an unknown name; the comparison is case-sensitive, so "nov" does not match.
template<size_t Count> int IndexOf(const char* const (&names)[Count], const char* name)
{
    for (size_t i = 0; i < Count; ++i)
    {
        if (std::strcmp(names[i], name) == 0)
            return int(i);
    }
    return -1;
}

// Days from 1970-01-01 to that day of the proleptic Gregorian calendar.
long long DaysSinceUnixEpoch(long long year, unsigned month, unsigned day)
{
    // Counts years from March, so that a leap day falls at the end of its year; January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to
    // 1970-01-01. For 1994-11-06: 4 * 146097 + 144155 - 719468 = 9075.
    return era * 146097 + (long long)dayOfEra - 719468;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}
} // namespace

std::optional<double> FNParseHttpDate(const std::string& text)
{
    char dayName[4] = {};
    char monthName[4] = {};
    char zone[8] = {};
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int consumed = 0;
    // %n is not counted in the result, so 8 means that every field was read; comparing consumed
    // with the size rejects trailing text.
    if (std::sscanf(text.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %7[A-Za-z]%n", dayName, &day, monthName,
            &year, &hour, &minute, &second, zone, &consumed)
            != 8
        || size_t(consumed) != text.size())
        return std::nullopt;
    // An unknown month gives -1 + 1 = 0, which the check below must reject before DaysInMonth
    // indexes its table.
    const int month = IndexOf(kMonthNames, monthName) + 1;
    int offsetHours = 0;
    bool knownZone = false;
    for (const ZoneOffset& entry : kZones)
    {
        if (std::strcmp(entry.name, zone) == 0)
        {
            offsetHours = entry.hours;
            knownZone = true;
        }
    }
    // %2d accepts a sign, hence the tests for negative times. Second 60 admits a leap second.
    if (IndexOf(kDayNames, dayName) < 0 || month == 0 || !knownZone || year < 1 || day < 1
        || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0
        || second < 0)
        return std::nullopt;
    // The offset is subtracted to reach UTC: 00:00 EST, at -5, becomes 05:00.
    const long long unixSeconds = DaysSinceUnixEpoch(year, unsigned(month), unsigned(day)) * 86400LL + hour * 3600LL
        + minute * 60LL + second - offsetHours * 3600LL;
    return double(unixSeconds) - kUnixSecondsAtReferenceDate;
}
