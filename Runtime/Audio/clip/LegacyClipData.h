#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// What a clip that is not an asset carries: the kit's sound type and sample format of its data,
// and the PCM bytes queued for the kit's reader callback (guarded by the clips' queue mutex).
struct LegacyClipData
{
    int32_t audioType = 0;
    int32_t pcmFormat = 0;
    dynamic_array<uint8_t> queuedAudioData = dynamic_array<uint8_t>(kMemAudioData);
};
