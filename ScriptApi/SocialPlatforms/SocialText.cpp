/*
 * Collects text piece by piece for the ToString methods of the social classes. Each Add overload
 * turns its value into a string and passes it to Append, the one place that decides on separators.
 * Label writes its text as it is and suppresses the separator before the next value.
 */
#include "ScriptApi/SocialPlatforms/SocialText.h"

#include <cinttypes>
#include <cstdio>

namespace RadirEngine::SocialPlatforms
{
SocialText& SocialText::Label(const char* label)
{
    m_Text += label;
    m_First = true;
    return *this;
}

SocialText& SocialText::Append(const std::string& value)
{
    // Empty values still take a place: with the separator " - ", adding "a", null and "b" gives "a
    // -  - b".
    if (!m_First)
        m_Text += m_Separator;
    m_First = false;
    m_Text += value;
    return *this;
}

SocialText& SocialText::Add(managed::String* value)
{
    return Append(value != nullptr ? value->ToUTF8() : std::string());
}

// A string literal passed to Add would convert to bool and print "True", so literal text goes
// through Label.
SocialText& SocialText::Add(bool value)
{
    return Append(value ? "True" : "False");
}

SocialText& SocialText::Add(int32_t value)
{
    return Append(std::to_string(value));
}

SocialText& SocialText::Add(uint32_t value)
{
    return Append(std::to_string(value));
}

SocialText& SocialText::Add(int64_t value)
{
    return Append(std::to_string(value));
}

SocialText& SocialText::Add(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.15g", value);
    return Append(buffer);
}

SocialText& SocialText::Add(managed::DateTime value)
{
    // Civil date from days since 0001-01-01 (proleptic Gregorian).
    const int64_t ticks = value.get_Ticks();
    // Ticks are 100 ns units; the fraction of a second is dropped.
    const int64_t seconds = ticks / 10000000;
    int64_t days = seconds / 86400;
    const int64_t secondOfDay = seconds % 86400;
    int64_t year = 1;
    const int64_t era400 = days / 146097;
    days %= 146097;
    year += era400 * 400;
    // A 400-year cycle has one day more than four centuries of 36524 days. Its last day, 146096,
    // would give century 4; the clamp to 3 makes it 12/31/0400.
    const int64_t century = days / 36524 == 4 ? 3 : days / 36524;
    days -= century * 36524;
    year += century * 100;
    const int64_t era4 = days / 1461;
    days %= 1461;
    year += era4 * 4;
    // The same clamp for the leap day that ends a 4-year cycle: day 1460 gives 4 and belongs to
    // year 3, as its day 365.
    const int64_t yearInEra = days / 365 == 4 ? 3 : days / 365;
    days -= yearInEra * 365;
    year += yearInEra;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    while (month < 11 && days >= monthDays[month])
        days -= monthDays[month++];
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%02d/%02d/%04" PRId64 " %02d:%02d:%02d", month + 1, int(days + 1), year,
        int(secondOfDay / 3600), int(secondOfDay / 60 % 60), int(secondOfDay % 60));
    return Append(buffer);
}
} // namespace RadirEngine::SocialPlatforms
