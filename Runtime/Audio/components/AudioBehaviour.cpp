/*
 * Registers the audio components' base as an abstract class and provides its transfer code;
 * construction only forwards to Behaviour.
 */
#include "Runtime/Audio/components/AudioBehaviour.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(AudioBehaviour)
RADIR_IMPLEMENT_RUN_TRANSFER(AudioBehaviour)

AudioBehaviour::AudioBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

AudioBehaviour::~AudioBehaviour() = default;
