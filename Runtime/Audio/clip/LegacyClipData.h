#pragma once

#include "Runtime/Audio/clip/WWWAudioDownload.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// What a clip that is not an asset carries: the kit's sound type and sample format of its data,
// the PCM bytes queued for the kit's reader callback (guarded by the clips' queue mutex), and the
// download or movie feeding it.
struct LegacyClipData
{
    int32_t audioType = 0;
    int32_t pcmFormat = 0;
    dynamic_array<uint8_t> queuedAudioData = dynamic_array<uint8_t>(kMemAudioData);
    // The request feeding the clip (one reference held), seen as the kit's file; no request when
    // GetRequest() is null.
    WWWAudioDownload download;
    bool fromStream = false;
    // The producer filling the queue. No movie decoder exists in this engine: whoever feeds a clip
    // through the queue passes its own pointer, which is only compared and handed back.
    void* movie = nullptr;
    bool stream = false;       // play the download while it arrives
    bool createSample = false; // decode the completed download into a compressed sample
};
