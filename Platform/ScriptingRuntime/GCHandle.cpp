/*
 * Keeps handle targets in chunks of slots, allocated as needed and neither moved nor freed
 * afterwards, which lets GetTarget read without the mutex. NewPinned takes a freed slot if there
 * is one, else the next unused; Free puts the slot back and changes its generation, so old handles
 * stop matching.
 */
#include "Platform/ScriptingRuntime/GCHandle.h"

#include "Platform/ScriptingRuntime/Heap.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace managed
{
namespace
{
constexpr uint32_t kIndexBits = 24;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kSlotsPerChunk = 1024;
// 16777216 / 1024 = 16384 chunk pointers, enough for any 24-bit index.
constexpr uint32_t kMaximumChunks = (kIndexMask + 1) / kSlotsPerChunk;
constexpr uint32_t kNoSlot = UINT32_MAX;

// Lives in uncollectable memory: the target is a root while the slot is in use.
struct Slot
{
    std::atomic<Object*> target;
    std::atomic<uint32_t> generation; // 1..255, never 0, so a handle is never 0
    uint32_t nextFree;
};

std::mutex s_handleMutex;
std::atomic<Slot*> s_chunks[kMaximumChunks];
uint32_t s_slotCount = 0;
uint32_t s_firstFree = kNoSlot;
uint32_t s_liveCount = 0;

Slot* SlotAt(uint32_t index)
{
    // Pairs with the release store in NewPinned: a reader that sees the chunk also sees its
    // generations set.
    Slot* chunk = s_chunks[index / kSlotsPerChunk].load(std::memory_order_acquire);
    return chunk != nullptr ? &chunk[index % kSlotsPerChunk] : nullptr;
}

// The slot of a handle, null unless the handle is live.
Slot* Decode(uint32_t handle)
{
    uint32_t index = (handle & kIndexMask);
    // Handles hold the index plus one, so these bits are never 0 in a real handle. 0x02000005
    // means slot 4, generation 2.
    if (index == 0)
        return nullptr;
    --index;
    Slot* slot = SlotAt(index);
    if (slot == nullptr || slot->generation.load(std::memory_order_acquire) != (handle >> kIndexBits))
        return nullptr;
    return slot;
}
} // namespace

uint32_t GCHandle::NewPinned(Object* object)
{
    std::lock_guard lock(s_handleMutex);
    uint32_t index = s_firstFree;
    if (index != kNoSlot)
    {
        s_firstFree = SlotAt(index)->nextFree;
    }
    else
    {
        // The last index allowed is 16777214; plus one it is 0xFFFFFF, the most that fits below
        // the generation.
        if (s_slotCount >= kIndexMask)
            return 0;
        index = s_slotCount++;
        if (index % kSlotsPerChunk == 0)
        {
            void* block = Heap::AllocateRoot(sizeof(Slot) * kSlotsPerChunk);
            if (block == nullptr)
            {
                // Undoes the count so that the next call tries to allocate this chunk again
                // instead of using a slot without one.
                --s_slotCount;
                return 0;
            }
            std::memset(block, 0, sizeof(Slot) * kSlotsPerChunk);
            Slot* chunk = static_cast<Slot*>(block);
            for (uint32_t i = 0; i < kSlotsPerChunk; ++i)
                chunk[i].generation.store(1, std::memory_order_relaxed);
            // Published only once filled, as readers may look into it at once.
            s_chunks[index / kSlotsPerChunk].store(chunk, std::memory_order_release);
        }
    }
    Slot* slot = SlotAt(index);
    slot->nextFree = kNoSlot;
    slot->target.store(object, std::memory_order_release);
    ++s_liveCount;
    // The first handle made is 0x01000001: generation 1, slot 0.
    return (slot->generation.load(std::memory_order_relaxed) << kIndexBits) | (index + 1);
}

Object* GCHandle::GetTarget(uint32_t handle)
{
    Slot* slot = Decode(handle);
    return slot != nullptr ? slot->target.load(std::memory_order_acquire) : nullptr;
}

void GCHandle::Free(uint32_t handle)
{
    std::lock_guard lock(s_handleMutex);
    Slot* slot = Decode(handle);
    if (slot == nullptr)
        return;
    // From here the slot no longer keeps the object alive.
    slot->target.store(nullptr, std::memory_order_release);
    uint32_t generation = slot->generation.load(std::memory_order_relaxed);
    // Goes from 255 back to 1, skipping 0.
    slot->generation.store(generation == 255 ? 1 : generation + 1, std::memory_order_release);
    slot->nextFree = s_firstFree;
    // The slot freed last is the first to be reused.
    s_firstFree = (handle & kIndexMask) - 1;
    --s_liveCount;
}

uint32_t GCHandle::GetLiveCount()
{
    std::lock_guard lock(s_handleMutex);
    return s_liveCount;
}

} // namespace managed
