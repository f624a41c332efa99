#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cstddef>

// Blocks of one size for the records every channel start makes and every channel end drops (the
// channel objects and their weak-pointer blocks): while the sound manager lives, ended blocks are
// kept and handed out again, so steady play allocates nothing. Without a sound manager a block
// goes back to the heap at once. Lock: the pool's own mutex (blocks may be dropped off the main
// thread through a weak pointer).
class AudioBlockPool
{
public:
    AudioBlockPool(size_t size, size_t alignment);
    // Kept blocks live until the process ends; SetRetaining(false) is what returns them.
    ~AudioBlockPool() = default;
    AudioBlockPool(const AudioBlockPool&) = delete;
    AudioBlockPool& operator=(const AudioBlockPool&) = delete;

    void* Allocate();
    void Free(void* block);
    // On: ended blocks are kept. Off: every kept block is freed and later ones go straight back.
    void SetRetaining(bool retain);
    // Blocks taken from the heap so far (the pool's misses).
    size_t GetHeapAllocationCount() const;

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };

    mutable Mutex m_Mutex;
    FreeBlock* m_Free = nullptr;
    size_t m_Size;
    size_t m_Alignment;
    size_t m_HeapAllocations = 0;
    bool m_Retain = false;
};

// Turns retaining on or off for every pool of the audio channel layer (the sound manager does, as
// it starts and ends).
void SetAudioChannelPoolsRetaining(bool retain);
