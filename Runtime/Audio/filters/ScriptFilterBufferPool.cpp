/*
 * Makes and lends the managed float arrays that carry samples between audio callbacks and scripts.
 * Setup sizes and pins them, the lending methods choose between a pooled and a new array, and
 * Release drops the pins. Lending takes no lock itself and relies on the caller holding the mutex
 * that Setup also takes before replacing the arrays.
 */
#include "Runtime/Audio/filters/ScriptFilterBufferPool.h"

#include "Platform/AudioKit/System.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>

namespace
{
ScriptingClassPtr ManagedFloatClass()
{
    ScriptingManager* scripting = GetScriptingManagerPtr();
    return scripting != nullptr ? scripting->GetCommonClasses().single : nullptr;
}
} // namespace

ScriptFilterBufferPool::~ScriptFilterBufferPool()
{
    Release();
}

// Takes no lock, so callers must ensure that no callback is using an array. Zeroing the handles
// makes a second call harmless, and clearing the pointers stops Lend from returning an array the
// collector may have reclaimed.
void ScriptFilterBufferPool::Release()
{
    if (m_PCMHandle != 0)
        ScriptingGCHandleFree(m_PCMHandle);
    if (m_FilterHandle != 0)
        ScriptingGCHandleFree(m_FilterHandle);
    m_PCMHandle = m_FilterHandle = 0;
    m_PCMArray = m_FilterArray = nullptr;
    m_FilterLength = 0;
}

void ScriptFilterBufferPool::Setup(AudioKit::System* system)
{
    ScriptingClassPtr floatClass = ManagedFloatClass();
    // Returns before Release, so a failed set-up leaves the earlier arrays in place.
    if (system == nullptr || floatClass == nullptr)
        return;
    Mutex::ScopedLock filterLock(m_FilterMutex);
    Mutex::ScopedLock pcmLock(m_PCMMutex);
    Release();
    unsigned int bufferLength = 0;
    system->getDSPBufferSize(&bufferLength, nullptr);
    int outputChannels = 0;
    int maxInputChannels = 0;
    system->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr, nullptr);
    // The kit answers 0 output channels for "the speaker mode's count".
    outputChannels = std::max(outputChannels, system->OutputChannels());
    m_PCMArray = ScriptingArrayNew(floatClass, 4, kPCMArrayLength);
    // The pinned handle keeps the array alive and at a fixed address, which Process needs for its
    // raw sample pointer.
    m_PCMHandle = ScriptingGCHandleNewPinned(static_cast<ScriptingObjectPtr>(m_PCMArray));
    // Sized for the wider side: 1024 frames with 2 output and 8 input channels give 8192 floats.
    m_FilterLength = bufferLength * uint32_t(std::max(outputChannels, maxInputChannels));
    m_FilterArray = ScriptingArrayNew(floatClass, 4, m_FilterLength);
    m_FilterHandle = ScriptingGCHandleNewPinned(static_cast<ScriptingObjectPtr>(m_FilterArray));
}

// The length must match exactly because a script sees the array's own length; a longer one would
// expose stale samples past the block. Null means there is no float class, and Process then skips
// the script.
ScriptingArrayPtr ScriptFilterBufferPool::Lend(ScriptingArrayPtr pooled, uint32_t pooledLength, uint32_t length)
{
    if (pooled != nullptr && pooledLength == length)
        return pooled;
    ScriptingClassPtr floatClass = ManagedFloatClass();
    return floatClass != nullptr ? ScriptingArrayNew(floatClass, 4, length) : nullptr;
}

ScriptingArrayPtr ScriptFilterBufferPool::LendPCMArray(uint32_t length)
{
    return Lend(m_PCMArray, kPCMArrayLength, length);
}

ScriptingArrayPtr ScriptFilterBufferPool::LendFilterArray(uint32_t length)
{
    return Lend(m_FilterArray, m_FilterLength, length);
}
