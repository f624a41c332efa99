/*
 * Builds tick counts packed with a kind into one 64-bit word, and converts local times to UTC.
 * Both constructors go through ConstructWithKind, which checks the ranges before it packs.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/DateTime.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"

#include <ctime>

namespace managed
{
namespace
{
// 719162 days from 0001-01-01 to 1970-01-01, times 86400 seconds, times 10000000 ticks.
constexpr int64_t kDateTimeUnixEpochTicks = 621355968000000000ll;
constexpr int64_t kDateTimeTicksPerSecond = 10000000;

// The machine's offset from UTC, in ticks, at the local time given in ticks.
int64_t LocalOffsetTicksAt(int64_t localTicks)
{
    const std::time_t seconds = std::time_t((localTicks - kDateTimeUnixEpochTicks) / kDateTimeTicksPerSecond);
    std::tm local {};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return int64_t(local.tm_gmtoff) * kDateTimeTicksPerSecond;
}
} // namespace

void DateTime::Construct(int64_t ticks)
{
    ConstructWithKind(ticks, DateTimeKind::Unspecified);
}

void DateTime::ConstructWithKind(int64_t ticks, DateTimeKind kind)
{
    if (ticks < 0 || ticks > kMaxTicks)
        RaiseArgumentOutOfRange("ticks");
    if (int32_t(kind) < 0 || int32_t(kind) > 2)
        RaiseArgument("Invalid DateTimeKind value.");
    // kMaxTicks is below 2^62, so checked ticks never reach the kind bits.
    dateData = uint64_t(ticks) | (uint64_t(kind) << kKindShift);
}

DateTime DateTime::ToUniversalTime() const
{
    int64_t ticks = get_Ticks();
    if (get_Kind() == DateTimeKind::Local)
    {
        // tm_gmtoff is positive east of UTC, hence the subtraction: 12:00 at +2 hours becomes
        // 10:00.
        ticks -= LocalOffsetTicksAt(ticks);
        // Without the clamp, a time close to tick 0 could turn negative and overwrite the kind
        // bits.
        ticks = ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks;
    }
    return DateTime {uint64_t(ticks) | (uint64_t(DateTimeKind::Utc) << kKindShift)};
}

RADIR_MANAGED_ENUM(DateTimeKind, "System", "DateTimeKind")

RADIR_MANAGED_STRUCT(DateTime, "System", "DateTime")
{
    RADIR_FIELD(dateData).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithKind);
    RADIR_METHOD(get_Ticks);
    RADIR_METHOD(get_Kind);
    RADIR_METHOD(ToUniversalTime);
}

} // namespace managed
