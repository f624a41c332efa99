#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

// Many handles combined into one. A fence list is a block of label "TempJobAlloc": this header,
// then `capacity` entries. While it is filled it sits in a handle's group field with the odd
// version JobFenceList::kVersion (no group handle has an odd version); ScheduleFenceListCompletion
// turns that handle into the handle of a job that finishes after every entry.
struct JobFenceList
{
    static constexpr uint32_t kVersion = 1;

    uint32_t capacity;
    uint32_t used;
    // Set when the completion job is scheduled.
    uint32_t completionScheduled;
    uint32_t reserved[5];
    // Followed by `capacity` entries.
    JobWaitHandle* Entries() { return reinterpret_cast<JobWaitHandle*>(this + 1); }
};
static_assert(sizeof(JobFenceList) == 32, "the fence list header is 32 bytes");

// Waits for the handle's old work, then puts a new empty list of `capacity` entries in it.
void AllocateJobFenceList(JobWaitHandle& handle, uint32_t capacity);
// Schedules a parallel job after `dependency` and adds its handle to the list. On a full list the
// job is waited for at once, so the list still covers it.
void ScheduleJobIntoFenceList(JobWaitHandle& fenceList, JobForEachFunc function, void* userData, uint32_t count,
    const JobWaitHandle& dependency, JobFunc combine, int flags = kJobScheduleQueued);
// Closes the list: the handle becomes that of one job, after the list's first entry, which waits
// for every entry and frees the list.
void ScheduleFenceListCompletion(JobWaitHandle& handle, int flags = kJobScheduleQueued);

bool IsJobFenceListBeingFilled(const JobWaitHandle& handle);
// Waits for every entry of a list being filled, frees it and clears the handle.
void WaitForJobFenceListEntries(JobWaitHandle& handle);
// Frees a list being filled without waiting; its work goes on.
void FreeJobFenceList(JobWaitHandle& handle);
