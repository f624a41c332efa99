#pragma once

#include "Runtime/AnimationClips/Director/PlayableConnections.h"

#include <cstdint>

class AtomicStack;

// The process's pool of port records, one lock-free free list per size class, so that a node
// outgrowing its inline record does not allocate in steady state. A class that ran dry is
// refilled once per frame, outside the graph walk, by as many records as it has ever made (so it
// doubles).
//
// Threads: Acquire and ReleaseRecord from any thread (the lists are ABA-safe stacks, the
// counters atomic); Create, Destroy and Refill on the main thread.
class PlayableConnectionPool
{
public:
    static constexpr int kSizeClassCount = PlayableConnections::kSizeClassCount;

    // The director manager makes the free lists when it is constructed and frees them, with the
    // records they hold, when it is destroyed.
    void Create();
    void Destroy();
    bool IsCreated() const { return m_FreeLists[0] != nullptr; }

    // A record of the class with its port count 0 (capacity kept).
    PlayableConnections* Acquire(int sizeClass);
    void ReleaseRecord(PlayableConnections* record);
    void Refill();

    int GetCreatedCount(int sizeClass) const { return __atomic_load_n(&m_Created[sizeClass], __ATOMIC_RELAXED); }
    int GetInUseCount(int sizeClass) const { return __atomic_load_n(&m_InUse[sizeClass], __ATOMIC_RELAXED); }
    bool IsRefillNeeded() const { return __atomic_load_n(&m_RefillNeeded, __ATOMIC_RELAXED) != 0; }

private:
    static PlayableConnections* NewRecord(int sizeClass);
    static void DeleteRecord(PlayableConnections* record);

    float m_RefillFactor = 1.0f;
    int32_t m_RefillNeeded = 0;
    int32_t m_Created[kSizeClassCount] = {};
    int32_t m_InUse[kSizeClassCount] = {};
    AtomicStack* m_FreeLists[kSizeClassCount] = {};
};

PlayableConnectionPool& GetPlayableConnectionPool();
