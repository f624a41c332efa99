#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace managed
{
// System.DateTimeKind.
enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

// System.DateTime: a count of 100-nanosecond ticks since 0001-01-01 with the kind in its top two
// bits.
struct DateTime
{
    uint64_t dateData;

    static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
    static constexpr int kKindShift = 62;
    // 9999-12-31 23:59:59.9999999.
    static constexpr int64_t kMaxTicks = 3155378975999999999ll;

    // Raises System.ArgumentOutOfRangeException for ticks outside [0, kMaxTicks].
    void Construct(int64_t ticks);
    void ConstructWithKind(int64_t ticks, DateTimeKind kind);
    int64_t get_Ticks() const { return int64_t(dateData & kTicksMask); }
    DateTimeKind get_Kind() const { return DateTimeKind(dateData >> kKindShift); }
    // A local time is shifted by the machine's offset from UTC at that time; other kinds are
    // taken as UTC already. The result is of kind UTC.
    DateTime ToUniversalTime() const;
};

RADIR_MANAGED_TYPE(DateTimeKind);
RADIR_MANAGED_TYPE(DateTime);

} // namespace managed
