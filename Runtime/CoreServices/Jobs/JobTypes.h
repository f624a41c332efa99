#pragma once

#include <cstdint>

struct JobGroup;

typedef void (*JobFunc)(void* userData);
typedef void (*JobForEachFunc)(void* userData, unsigned index);

// Scheduling flags. Bit 1 skips the queue's default dependency; the other bits give the kind.
enum JobScheduleFlags : int
{
    kJobScheduleQueued = 0,
    kJobScheduleImmediate = 1,
    kJobScheduleNoDefaultDependency = 2,
    kJobScheduleMainThread = 4,
};

// What a group's scheduling kind is, taken from the flags.
enum JobGroupKind : uint32_t
{
    kJobGroupQueued = 0,
    kJobGroupImmediate = 1,
    kJobGroupMainThread = 4,
};

// A handle on scheduled work: the group and the group's tag at scheduling + 2. The work is done
// when the group is null or its tag is neither version - 2 (not started) nor version - 1 (taken).
// Tags are compared in 32 bits, so a handle stays valid while its group is recycled up to 2^31
// times, and a recycled group's tag keeps counting up, so an old handle never matches it again.
struct JobWaitHandle
{
    JobGroup* group = nullptr;
    uint32_t version = 0;

    bool IsEmpty() const { return group == nullptr; }
};
static_assert(sizeof(JobWaitHandle) == 16, "a handle is a group pointer and a 32-bit version");
