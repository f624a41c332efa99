#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace RadirEngine::iOS
{
// The platform's calendar units, bit for bit.
enum class CalendarUnit : int32_t
{
    Era = 2,
    Year = 4,
    Month = 8,
    Day = 16,
    Hour = 32,
    Minute = 64,
    Second = 128,
    Week = 256,
    Weekday = 512,
    WeekdayOrdinal = 1024,
    Quarter = 2048,
};

// The calendars the host numbers in its calendar tables.
enum class CalendarIdentifier : int32_t
{
    GregorianCalendar = 0,
    BuddhistCalendar = 1,
    ChineseCalendar = 2,
    HebrewCalendar = 3,
    IslamicCalendar = 4,
    IslamicCivilCalendar = 5,
    JapaneseCalendar = 6,
    RepublicOfChinaCalendar = 7,
    PersianCalendar = 8,
    IndianCalendar = 9,
    ISO8601Calendar = 10,
};

// The platform's notification-type bit mask.
enum class NotificationType : int32_t
{
    None = 0,
    Badge = 1,
    Sound = 2,
    Alert = 4,
};

RADIR_MANAGED_TYPE(CalendarUnit);
RADIR_MANAGED_TYPE(CalendarIdentifier);
RADIR_MANAGED_TYPE(NotificationType);
} // namespace RadirEngine::iOS
