#pragma once

#include "Runtime/CoreServices/Jobs/JobNode.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/AtomicTaggedPointer.h"

#include <atomic>
#include <cstdint>

// The unit a handle refers to. Its state cell tells where the group stands:
//
//   tag even, list = the group's own jobs    scheduled, nobody has taken the jobs
//   tag odd,  list = jobs parked on it       taken; other groups' jobs wait for it to finish
//   tag even again (+1), list empty          done; the parked jobs were released
//
// A group is recycled with its tag as it is, so each scheduling of the same group has tags of
// its own. The group's holder (a queue node whose payload word 0 is the group) carries it through
// the group queues and the free list; since the queue hands back a different node than the one
// enqueued, the holder reference is rebound after every dequeue.
//
// The node that carries a group through the group queues and the free list: payload word 0 is
// the group (32 bytes: link and three payload words).
using JobGroupHolder = AtomicNode;

// Threads: the fields below the state cell and the count are written by the creator before the
// group is published and read by whoever takes its jobs; `kind` may be read by threads holding a
// stale handle, so it is atomic.
struct JobGroup
{
    // Bit 31 of the count: a holder of the group sits in a group queue.
    static constexpr uint32_t kQueuedBit = 0x80000000u;
    static constexpr uint32_t kCountMask = 0x7fffffffu;

    AtomicTaggedPointer state;
    std::atomic<uint32_t> count;
    std::atomic<uint32_t> kind;
    uint32_t jobCount;
    // The tag of the group's latest scheduling (even), so that the state cell's value can be
    // predicted instead of read.
    uint64_t createdTag;
    JobNode* lastJob;
    JobFunc combine;
    void* combineUserData;
    JobGroupHolder* holder;
    JobWaitHandle dependency;
};
static_assert(alignof(JobGroup) == 16, "the state cell is a 16-byte atomic");
