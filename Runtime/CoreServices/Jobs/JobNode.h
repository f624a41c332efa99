#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/AtomicTaggedPointer.h"

// One job: its link (the stacks' node header) and what to call. The node fills a cache line, so
// jobs run on different threads never share one. Nodes come from the process-wide free list and
// are never freed while a job queue lives.
struct JobNode : AtomicNode
{
    // Bit 31 of the index: the function takes the index (a JobForEachFunc).
    static constexpr uint32_t kTakesIndex = 0x80000000u;

    JobNode* NextJob() const { return static_cast<JobNode*>(Next()); }

    // forEachFunction when the index has kTakesIndex.
    union
    {
        JobFunc function;
        JobForEachFunc forEachFunction;
    };
    void* userData;
    JobGroup* group;
    uint32_t index;
};
static_assert(sizeof(JobNode) == 64, "a job node is one cache line");
