#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
// The handler of output-configuration changes: a native function called with its target.
struct AudioConfigurationChangeHandler : managed::Object
{
    using Function = void (*)(managed::Object* target, bool deviceWasChanged);
    void* function;
    managed::Object* target;

    void Invoke(bool deviceWasChanged) { reinterpret_cast<Function>(function)(target, deviceWasChanged); }
};
RADIR_MANAGED_TYPE(AudioConfigurationChangeHandler);

struct AudioSettings : managed::Object
{
    static inline AudioConfigurationChangeHandler* OnAudioConfigurationChanged = nullptr;

    // Called by the audio module when the output configuration changes.
    static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);
};
RADIR_MANAGED_TYPE(AudioSettings);
} // namespace RadirEngine
