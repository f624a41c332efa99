#pragma once

#include <cstdint>

// A media time: value / timescale seconds. Only valid times compare by value; an invalid time
// (flags 0) is earlier than every valid one.
struct MediaTime
{
    int64_t value;
    int32_t timescale;
    uint32_t flags;
    int64_t epoch;
};
static_assert(sizeof(MediaTime) == 24, "the media time record is 24 bytes");

constexpr uint32_t kMediaTimeFlagValid = 1;

MediaTime MakeMediaTime(int64_t value, int32_t timescale);
MediaTime MediaTimeZero();
MediaTime MediaTimeInvalid();
bool IsMediaTimeValid(const MediaTime& time);
// -1, 0 or 1; times of different timescales are compared exactly (cross-multiplied).
int CompareMediaTime(const MediaTime& a, const MediaTime& b);
double MediaTimeSeconds(const MediaTime& time);
