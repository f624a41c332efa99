#pragma once

#include <cstdint>

// The segment a streamed curve is on: value(x) = a·u³ + b·u² + c·u + d with u = x - time.
struct StreamedCurveCache
{
    float time;
    float a;
    float b;
    float c;
    float d;
};
static_assert(sizeof(StreamedCurveCache) == 20);

// A clip's sampling state, owned by one playable: the current segment of each streamed curve and
// where the key stream's reader stands, so that forward playback reads each key once.
struct ClipMemory
{
    StreamedCurveCache* m_Caches;
    uint32_t m_CacheCount; // the streamed curve count
    float m_LastTime; // -infinity before the first sample
    int32_t m_ReadByteOffset; // of the next unread frame
    uint32_t m_ConstantCount;
};

// One float per curve of a clip: streamed, then dense, then constant curves. Null without curves.
struct ClipOutput
{
    float* m_Values;
};
