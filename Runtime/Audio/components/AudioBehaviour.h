#pragma once

#include "Runtime/ObjectModel/Behaviour.h"

// The common base of the audio components (sources and listeners). They join the audio manager's
// lists instead of the behaviour update managers.
class AudioBehaviour : public Behaviour
{
    RADIR_OBJECT_CLASS(AudioBehaviour, Behaviour, 180)

public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~AudioBehaviour() override;
    RADIR_DECLARE_RUN_TRANSFER
};
