#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

namespace AudioKit
{
class System;
}

// Managed float arrays lent to the audio threads: one of 4096 floats for the script PCM readers
// of clips and one of a full DSP block of the widest channel layout for the script filters. A
// request for exactly the pooled length gets the pooled array; any other length a fresh one that
// the collector reclaims after the call. The caller holds the matching mutex while it uses either.
//
// The audio manager makes the pool when the kit starts (on the main thread, under both locks),
// so two audio threads never race to create it.
//
// Locks: filter mutex, then PCM mutex (set-up takes both in that order; a filter callback holds
// the filter mutex for the whole callback, a PCM read the PCM mutex).
class ScriptFilterBufferPool
{
public:
    static constexpr uint32_t kPCMArrayLength = 4096;

    ScriptFilterBufferPool() = default;
    ~ScriptFilterBufferPool();
    ScriptFilterBufferPool(const ScriptFilterBufferPool&) = delete;
    ScriptFilterBufferPool& operator=(const ScriptFilterBufferPool&) = delete;

    // Reads the kit's DSP block length and channel counts and makes both arrays; nothing without
    // a kit or without the managed float class (no scripting runtime).
    void Setup(AudioKit::System* system);

    ScriptingArrayPtr LendPCMArray(uint32_t length);
    ScriptingArrayPtr LendFilterArray(uint32_t length);
    uint32_t GetFilterArrayLength() const { return m_FilterLength; }

    Mutex& GetFilterMutex() { return m_FilterMutex; }
    Mutex& GetPCMMutex() { return m_PCMMutex; }

private:
    static ScriptingArrayPtr Lend(ScriptingArrayPtr pooled, uint32_t pooledLength, uint32_t length);
    void Release();

    ScriptingArrayPtr m_PCMArray = nullptr;
    ScriptingGCHandle m_PCMHandle = 0;
    ScriptingArrayPtr m_FilterArray = nullptr;
    ScriptingGCHandle m_FilterHandle = 0;
    uint32_t m_FilterLength = 0;
    Mutex m_FilterMutex;
    Mutex m_PCMMutex;
};
