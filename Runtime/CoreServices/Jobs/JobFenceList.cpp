/*
 * Collects the handles of several jobs in one memory block, which travels inside the caller's
 * handle, cast to a group pointer and marked by its version. A list is allocated, filled, then
 * closed, waited for or freed. Closing passes ownership of the block to the completion job, which
 * waits for the entries and frees it.
 */
#include "Runtime/CoreServices/Jobs/JobFenceList.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

namespace
{
JobFenceList* ListOfHandle(const JobWaitHandle& handle)
{
    return reinterpret_cast<JobFenceList*>(handle.group);
}

void WaitForEntriesAndFree(JobFenceList* list)
{
    // Only the first `used` entries have been written.
    JobWaitHandle* entries = list->Entries();
    for (uint32_t i = 0; i < list->used; ++i)
        WaitForJobHandle(entries[i]);
    FreeLabeled(list, kMemTempJobAlloc);
}

void CompleteFenceListJob(void* list)
{
    WaitForEntriesAndFree(static_cast<JobFenceList*>(list));
}
} // namespace

bool IsJobFenceListBeingFilled(const JobWaitHandle& handle)
{
    return handle.group != nullptr && handle.version == JobFenceList::kVersion;
}

void AllocateJobFenceList(JobWaitHandle& handle, uint32_t capacity)
{
    WaitForJobHandle(handle);
    size_t size = sizeof(JobFenceList) + size_t(capacity) * sizeof(JobWaitHandle);
    JobFenceList* list = static_cast<JobFenceList*>(MallocLabeled(size, 16, kMemTempJobAlloc, 0, __FILE__, __LINE__));
    *list = JobFenceList {capacity, 0, 0, {}};
    handle.group = reinterpret_cast<JobGroup*>(list);
    handle.version = JobFenceList::kVersion;
}

void ScheduleJobIntoFenceList(JobWaitHandle& fenceList, JobForEachFunc function, void* userData, uint32_t count,
    const JobWaitHandle& dependency, JobFunc combine, int flags)
{
    JobWaitHandle scheduled;
    ScheduleParallelJobAfter(scheduled, function, userData, count, combine, dependency, flags);
    if (!IsJobFenceListBeingFilled(fenceList))
    {
        // No list to add to: the caller's fence is the job itself.
        WaitForJobHandle(fenceList);
        fenceList = scheduled;
        return;
    }
    JobFenceList* list = ListOfHandle(fenceList);
    if (list->used == list->capacity)
    {
        WaitForJobHandle(scheduled);
        return;
    }
    // An empty handle has nothing to wait for, so it takes no slot.
    if (!scheduled.IsEmpty())
        list->Entries()[list->used++] = scheduled;
}

void ScheduleFenceListCompletion(JobWaitHandle& handle, int flags)
{
    if (!IsJobFenceListBeingFilled(handle))
        return;
    JobFenceList* list = ListOfHandle(handle);
    list->completionScheduled = 1;
    // Nothing to wait for: no job is scheduled, and the block is freed here.
    if (list->used == 0)
    {
        FreeLabeled(list, kMemTempJobAlloc);
        handle = JobWaitHandle();
        return;
    }
    // Depending on the first entry keeps the job from starting, and blocking a thread, before that
    // entry is done; it waits for the others itself.
    JobWaitHandle first = list->Entries()[0];
    // Cleared before scheduling, so that the list pointer is not taken for a group.
    handle = JobWaitHandle();
    ScheduleJobAfter(handle, &CompleteFenceListJob, list, first, flags);
}

// The handle must hold a list being filled; the cast does not check it.
void WaitForJobFenceListEntries(JobWaitHandle& handle)
{
    WaitForEntriesAndFree(ListOfHandle(handle));
    handle = JobWaitHandle();
}

void FreeJobFenceList(JobWaitHandle& handle)
{
    FreeLabeled(ListOfHandle(handle), kMemTempJobAlloc);
    handle = JobWaitHandle();
}
