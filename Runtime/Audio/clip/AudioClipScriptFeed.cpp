// The kit's callbacks of a clip whose samples come from script code.
#include "Runtime/Audio/clip/AudioClip.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/filters/ScriptFilterBufferPool.h"
#include "Runtime/Audio/scripting/AudioManagedCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/ScriptingThreadAttachTable.h"

#include <algorithm>
#include <cstring>

namespace
{
// Answered by the set-position callback when the sound names no clip or the clip has no legacy
// data; a script that throws does not lead here.
constexpr int kScriptFeedSetPositionRefused = 20;

void LogScriptFeedMisuse(const char* message, const AudioClip& clip)
{
    WriteLogEntry(message, 0, __FILE__, __LINE__, kLogModeError, int(clip.GetInstanceID()));
}

// Invokes a method of the clip's managed object with the prepared arguments; logs a raised
// exception with the clip's id. False when it threw or could not be called.
template<class AddArguments>
bool InvokeClipCallback(const AudioClip& clip, ScriptingMethodPtr method, AddArguments addArguments)
{
    ScriptingObjectPtr wrapper = clip.GetManagedWrapper();
    // With no managed object or no method there is nothing to call: the caller sees the same false
    // as after an exception, but nothing is logged.
    if (method == nullptr || wrapper == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    invocation.object = wrapper;
    invocation.objectInstanceIDContextForException = int32_t(clip.GetInstanceID());
    // The exception comes back through Invoke's argument and is logged below with the clip's id,
    // so the invocation's own logging is turned off.
    invocation.logException = false;
    addArguments(invocation.arguments);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (exception == nullptr)
        return true;
    LogScriptingException(exception, int(clip.GetInstanceID()), "");
    return false;
}
} // namespace

// A sound without a usable clip ends with end-of-file. A missing pool, callback table or array, or
// a failed script call, answers OK instead and leaves `data` unwritten.
int AudioClip::ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int length)
{
    AudioClip* clip = FromKitSound(sound);
    if (clip == nullptr)
        return AudioKit::kResultFileEOF;
    if (clip->m_LegacyData == nullptr)
    {
        LogScriptFeedMisuse("Trying to call static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, "
                            "unsigned int) on non-legacy AudioClip!",
            *clip);
        return AudioKit::kResultFileEOF;
    }
    AudioManager* manager = GetAudioManagerPtr();
    ScriptFilterBufferPool* pool = manager != nullptr ? manager->GetScriptBufferPool() : nullptr;
    const AudioManagedCallbacks* callbacks = LookupAudioManagedCallbacks();
    if (pool == nullptr || callbacks == nullptr)
        return AudioKit::kResultOK;
    // Attached before the lock is taken and so detached after it is released, as locals are
    // destroyed in reverse order. The kit's thread has to be known to the script runtime before
    // the array and the call below.
    ScriptingThreadAttachScope attach(ScriptingGetDomain());
    // Held until the copy is done: the lent array belongs to the pool, and another clip's read
    // could otherwise refill it midway.
    Mutex::ScopedLock lock(pool->GetPCMMutex());
    // Whole floats only: a length of 4096 gives 1024 elements, while 10 gives 2, so 8 bytes are
    // copied and the last 2 are left alone.
    const uint32_t count = length / 4;
    ScriptingArrayPtr array = pool->LendPCMArray(count);
    if (array == nullptr)
        return AudioKit::kResultOK;
    if (!InvokeClipCallback(*clip, callbacks->pcmReaderCallback,
            [array](ManagedCallArgs& arguments) { arguments.AddArray(array); }))
        return AudioKit::kResultOK;
    // The array holds length/4 floats: a length that is not a multiple of 4 must not read past it.
    std::memcpy(data, ScriptingArrayElementPtr(array, 0, sizeof(float)), std::min<size_t>(length, size_t(count) * 4));
    return AudioKit::kResultOK;
}

int AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int, unsigned int position, unsigned int)
{
    AudioClip* clip = FromKitSound(sound);
    if (clip == nullptr)
        return kScriptFeedSetPositionRefused;
    if (clip->m_LegacyData == nullptr)
    {
        LogScriptFeedMisuse("Trying to call static FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD_SOUND *, "
                            "int, unsigned int, FMOD_TIMEUNIT) on non-legacy AudioClip!",
            *clip);
        return kScriptFeedSetPositionRefused;
    }
    const AudioManagedCallbacks* callbacks = LookupAudioManagedCallbacks();
    if (callbacks == nullptr)
        return AudioKit::kResultOK;
    ScriptingThreadAttachScope attach(ScriptingGetDomain());
    // The result is dropped, so a script that throws still lets the seek succeed. No pool lock is
    // needed, as the position travels as a plain integer and no array is lent.
    InvokeClipCallback(*clip, callbacks->pcmSetPositionCallback,
        [position](ManagedCallArgs& arguments) { arguments.AddInt(int32_t(position)); });
    return AudioKit::kResultOK;
}
