/*
 * Keeps one lazily built table of the managed methods that native audio calls. The first
 * main-thread lookup with a scripting manager present builds it and registers the build and clear
 * functions, which later refill and drop the same global table. Other threads get the current
 * pointer, which may be null.
 */
#include "Runtime/Audio/scripting/AudioManagedCallbacks.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <new>

namespace
{
AudioManagedCallbacks* gAudioManagedCallbacks = nullptr;
// Stays true after a clear, so a table built again by a later lookup does not register its
// functions twice.
bool gAudioCallbacksRegistered = false;

void BuildAudioManagedCallbacks()
{
    // A rebuild without a clear refills the existing table, so pointers already handed out keep
    // their address.
    if (gAudioManagedCallbacks == nullptr)
    {
        void* memory = MallocLabeled(
            sizeof(AudioManagedCallbacks), alignof(AudioManagedCallbacks), kMemScriptManager, 0, __FILE__, __LINE__);
        gAudioManagedCallbacks = new (memory) AudioManagedCallbacks();
    }
    AudioManagedCallbacks& table = *gAudioManagedCallbacks;
    table.pcmReaderCallback
        = RequireScriptingMethod("RadirEngine.dll", "RadirEngine", "AudioClip", "InvokePCMReaderCallback_Internal");
    table.pcmSetPositionCallback = RequireScriptingMethod(
        "RadirEngine.dll", "RadirEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal");
    table.configurationChanged
        = RequireScriptingMethod("RadirEngine.dll", "RadirEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged");
    // No script class of this build uses the camera; its absence is not worth a message.
    table.webCamDevice = FindScriptingClass("RadirEngine.dll", "RadirEngine", "WebCamDevice");
}

void ClearAudioManagedCallbacks()
{
    if (gAudioManagedCallbacks == nullptr)
        return;
    // Placement new built the table in labelled memory, so it is destroyed by hand and freed under
    // the same label.
    gAudioManagedCallbacks->~AudioManagedCallbacks();
    FreeLabeled(gAudioManagedCallbacks, kMemScriptManager);
    gAudioManagedCallbacks = nullptr;
}
} // namespace

const AudioManagedCallbacks* LookupAudioManagedCallbacks()
{
    // Built on the main thread only: an audio thread takes what is there.
    if (gAudioManagedCallbacks != nullptr || !Thread::CurrentThreadIsMainThread())
        return gAudioManagedCallbacks;
    if (GetScriptingManagerPtr() == nullptr)
        return nullptr;
    BuildAudioManagedCallbacks();
    if (!gAudioCallbacksRegistered)
    {
        gAudioCallbacksRegistered = true;
        RegisterManagedClassTable(&BuildAudioManagedCallbacks, &ClearAudioManagedCallbacks);
    }
    return gAudioManagedCallbacks;
}
