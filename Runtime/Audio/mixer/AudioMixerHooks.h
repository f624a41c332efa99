#pragma once

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/AudioSourceLayout.h"

namespace AudioKit
{
class ChannelGroup;
}

// What the audio code asks of mixer assets. No mixer class is registered in this engine, so a
// source's output mixer group reference (read, written and remapped like any other) never
// resolves and every hook takes its branch for a missing mixer: routing falls back to the
// manager's groups and a mixer is never initialised.

// The kit group of the referenced mixer group; null when it does not resolve (always, here).
AudioKit::ChannelGroup* ResolveMixerGroupOutput(const PPtr<AudioMixerGroupReference>& group);
// Makes sure the referenced group's mixer has its runtime before a source plays into it.
void EnsureMixerInitialized(const PPtr<AudioMixerGroupReference>& group);
