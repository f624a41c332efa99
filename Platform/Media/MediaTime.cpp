/*
 * Builds and compares times kept as fractions, turning a bad timescale into an invalid time rather
 * than an error.
 */
#include "Platform/Media/MediaTime.h"

MediaTime MakeMediaTime(int64_t value, int32_t timescale)
{
    if (timescale <= 0)
        return MediaTimeInvalid();
    return MediaTime {value, timescale, kMediaTimeFlagValid, 0};
}

MediaTime MediaTimeZero()
{
    return MediaTime {0, 1, kMediaTimeFlagValid, 0};
}

MediaTime MediaTimeInvalid()
{
    return MediaTime {0, 0, 0, 0};
}

bool IsMediaTimeValid(const MediaTime& time)
{
    return (time.flags & kMediaTimeFlagValid) != 0 && time.timescale > 0;
}

int CompareMediaTime(const MediaTime& a, const MediaTime& b)
{
    const bool validA = IsMediaTimeValid(a);
    const bool validB = IsMediaTimeValid(b);
    // Two invalid times compare equal, whatever their fields hold.
    if (!validA || !validB)
        return validA == validB ? 0 : (validA ? 1 : -1);
    // 128-bit products: frame times of long files at fine timescales overflow 64 bits.
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    // Both timescales are positive here, so cross-multiplying keeps the order: 1/2 against 300/600
    // gives 600 on both sides, hence 0.
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

double MediaTimeSeconds(const MediaTime& time)
{
    // An invalid time gives 0.0, just as time zero does.
    return IsMediaTimeValid(time) ? double(time.value) / double(time.timescale) : 0.0;
}
