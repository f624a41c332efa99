/*
 * Holds the one process-wide DSP state record and hands out a reference.
 */
#include "Runtime/Audio/AudioDSPState.h"

namespace
{
AudioDSPState gAudioDSPState;
} // namespace

AudioDSPState& GetAudioDSPState()
{
    return gAudioDSPState;
}
