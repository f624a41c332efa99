#pragma once

#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <new>
#include <utility>

// An introsort that hands the smaller side of a partition to a job while the list is large, so a
// render loop's sort spreads over at most four extra jobs. The comparator must be a strict weak
// order; with a total order (every render-loop order ends on a unique index) the result equals
// std::sort's. Main thread schedules; the ranges never overlap, so the jobs share nothing but the
// record's counters.
namespace parallel_sort
{
constexpr int kMaxSortJobs = 4;
constexpr ptrdiff_t kInsertionSortLimit = 31; // ranges this small are insertion-sorted
constexpr ptrdiff_t kMinSpawnedRange = 32;
constexpr ptrdiff_t kNintherLimit = 66;

// clamp(floor(log2(n)) - 5, 0, 4): no job below 64 entries, all four from 512.
inline int SpawnLimit(size_t count)
{
    if (count == 0)
        return 0;
    const int log2 = std::bit_width(count) - 1;
    return std::clamp(log2 - 5, 0, kMaxSortJobs);
}

struct SortJobRecord
{
    JobWaitHandle slots[kMaxSortJobs];
    std::atomic<int> spawned {-1};
    int spawnLimit = 0;
    int* spawnedJobCount = nullptr; // written by the join, for tests and profiling
};

template<class T, class Less> struct SortTask
{
    SortJobRecord* record;
    T* first;
    T* last;
    Less less;
};

template<class T, class Less> void InsertionSort(T* first, T* last, Less& less)
{
    for (T* i = first + 1; i < last; ++i)
    {
        T value = std::move(*i);
        T* j = i;
        for (; j > first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

template<class T, class Less> T* MedianOfThree(T* a, T* b, T* c, Less& less)
{
    if (less(*a, *b))
        return less(*b, *c) ? b : (less(*a, *c) ? c : a);
    return less(*a, *c) ? a : (less(*b, *c) ? c : b);
}

template<class T, class Less> T* ChoosePivot(T* first, T* last, Less& less)
{
    const ptrdiff_t count = last - first;
    T* middle = first + count / 2;
    T* back = last - 1;
    if (count < kNintherLimit)
        return MedianOfThree(first, middle, back, less);
    const ptrdiff_t eighth = count / 8;
    return MedianOfThree(MedianOfThree(first, first + eighth, first + 2 * eighth, less),
        MedianOfThree(middle - eighth, middle, middle + eighth, less),
        MedianOfThree(back - 2 * eighth, back - eighth, back, less), less);
}

// Lomuto partition around the pivot moved to the end; answers the pivot's final place.
template<class T, class Less> T* Partition(T* first, T* last, Less& less)
{
    std::iter_swap(ChoosePivot(first, last, less), last - 1);
    T* pivot = last - 1;
    T* store = first;
    for (T* i = first; i < pivot; ++i)
    {
        if (less(*i, *pivot))
            std::iter_swap(i, store++);
    }
    std::iter_swap(store, pivot);
    return store;
}

template<class T, class Less> void SortRange(SortJobRecord* record, T* first, T* last, ptrdiff_t budget, Less& less);

template<class T, class Less> void SortTaskJob(void* userData)
{
    SortTask<T, Less>* task = static_cast<SortTask<T, Less>*>(userData);
    SortRange(task->record, task->first, task->last, task->last - task->first, task->less);
    task->~SortTask<T, Less>();
    FreeLabeled(task, kMemTempJobAlloc);
}

// Takes one of the record's job slots for [first, last), or answers false when all are used.
template<class T, class Less> bool SpawnSortJob(SortJobRecord* record, T* first, T* last, Less& less)
{
    if (record == nullptr || last - first < kMinSpawnedRange)
        return false;
    const int slot = record->spawned.fetch_add(1, std::memory_order_relaxed) + 1;
    if (slot >= record->spawnLimit)
    {
        record->spawned.store(record->spawnLimit, std::memory_order_relaxed);
        return false;
    }
    void* memory = MallocLabeled(sizeof(SortTask<T, Less>), alignof(SortTask<T, Less>), kMemTempJobAlloc, 0,
        __FILE__, __LINE__);
    SortTask<T, Less>* task = new (memory) SortTask<T, Less> {record, first, last, less};
    ScheduleJob(record->slots[slot], &SortTaskJob<T, Less>, task);
    return true;
}

template<class T, class Less> void SortRange(SortJobRecord* record, T* first, T* last, ptrdiff_t budget, Less& less)
{
    while (last - first > kInsertionSortLimit)
    {
        if (budget <= 0)
        {
            std::make_heap(first, last, less);
            std::sort_heap(first, last, less);
            return;
        }
        budget = budget / 4 + budget / 2;
        T* pivot = Partition(first, last, less);
        // The smaller side goes to a job or is recursed into; the larger side stays in the loop,
        // which bounds the stack by log2(n).
        if (pivot - first < last - (pivot + 1))
        {
            if (!SpawnSortJob(record, first, pivot, less))
                SortRange(record, first, pivot, budget, less);
            first = pivot + 1;
        }
        else
        {
            if (!SpawnSortJob(record, pivot + 1, last, less))
                SortRange(record, pivot + 1, last, budget, less);
            last = pivot;
        }
    }
    InsertionSort(first, last, less);
}

inline void JoinSortJobs(void* userData)
{
    // A slot is only filled by the caller or by the job of a lower slot, so once the lower slots
    // are done a slot is either filled or stays empty.
    SortJobRecord* record = static_cast<SortJobRecord*>(userData);
    int spawned = 0;
    for (JobWaitHandle& slot : record->slots)
    {
        spawned += slot.IsEmpty() ? 0 : 1;
        WaitForJobHandle(slot);
    }
    if (record->spawnedJobCount != nullptr)
        *record->spawnedJobCount = spawned;
    record->~SortJobRecord();
    FreeLabeled(record, kMemTempJobAlloc);
}
} // namespace parallel_sort

// Sorts [first, last) on the calling thread, spawning up to four jobs for large ranges, and
// answers the fence of a join job that completes once every spawned job has: wait on it before
// reading the range (and `spawnedJobCount`, when given). Without a job system the whole sort runs here and the fence is empty.
template<class T, class Less>
JobWaitHandle ScheduleParallelIntroSort(T* first, T* last, Less less, int* spawnedJobCount = nullptr)
{
    using namespace parallel_sort;
    JobWaitHandle fence;
    const size_t count = size_t(last - first);
    const int limit = GetJobQueue() != nullptr ? SpawnLimit(count) : 0;
    if (spawnedJobCount != nullptr)
        *spawnedJobCount = 0;
    // Frames mostly hand in last frame's order unchanged; under a total order a sorted list is
    // its own result, and n - 1 comparisons tell (an unsorted one usually stops at the first few).
    if (std::is_sorted(first, last, less))
        return fence;
    if (limit == 0)
    {
        SortRange<T, Less>(nullptr, first, last, ptrdiff_t(count), less);
        return fence;
    }
    void* memory = MallocLabeled(sizeof(SortJobRecord), alignof(SortJobRecord), kMemTempJobAlloc, 0, __FILE__, __LINE__);
    SortJobRecord* record = new (memory) SortJobRecord();
    record->spawnLimit = limit;
    record->spawnedJobCount = spawnedJobCount;
    SortRange(record, first, last, ptrdiff_t(count), less);
    ScheduleJob(fence, &JoinSortJobs, record);
    return fence;
}
