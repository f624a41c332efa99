#include "Runtime/Audio/mixer/AudioMixerHooks.h"

#include "Runtime/ObjectModel/Object.h"

AudioKit::ChannelGroup* ResolveMixerGroupOutput(const PPtr<AudioMixerGroupReference>& group)
{
    // A mixer group would be an object of a registered mixer class; with none registered the id
    // names nothing the engine can route to.
    if (group.GetInstanceID() == 0 || Object::IDToPointer(group.GetInstanceID()) == nullptr)
        return nullptr;
    return nullptr;
}

void EnsureMixerInitialized(const PPtr<AudioMixerGroupReference>& /*group*/) { }
