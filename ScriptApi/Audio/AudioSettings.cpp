/*
 * Forwards output-configuration changes to one static handler, which calls a native function with
 * its target and the deviceWasChanged flag.
 */
#include "ScriptApi/Audio/AudioSettings.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    // With no handler set the change is dropped; it is not kept for a handler set later.
    if (OnAudioConfigurationChanged != nullptr)
        OnAudioConfigurationChanged->Invoke(deviceWasChanged);
}

RADIR_MANAGED_CLASS(AudioConfigurationChangeHandler, managed::Object, "RadirEngine", "AudioConfigurationChangeHandler")
{
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_CLASS(AudioSettings, managed::Object, "RadirEngine", "AudioSettings")
{
    builder.Sealed();
    RADIR_STATIC_FIELD(OnAudioConfigurationChanged);
    RADIR_METHOD(InvokeOnAudioConfigurationChanged).Private();
}
} // namespace RadirEngine
