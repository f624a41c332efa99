#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Threads/AtomicTaggedPointer.h"
#include "Runtime/Device/GfxSamplerSettings.h"

#include <atomic>
#include <cstdint>

class Object;

// Bits of AsyncUploadRequest::flags.
enum AsyncUploadFlags : uint32_t
{
    kAsyncUploadMipCountMask = 0xFF, // bits 0-7
    kAsyncUploadDimensionShift = 14, // bits 14-17: 2 a 2D texture, 4 a cube map
    kAsyncUploadUsageShift = 18, // bits 18-21: the usage kind handed to the upload
    kAsyncUploadColorSpaceShift = 27, // bits 27-28, set only under linear rendering
    kAsyncUploadNeedsConversion = 1u << 29,
    kAsyncUploadSecondaryTexture = 1u << 30,
    kAsyncUploadHasMipMaps = 1u << 31, // the file data has more than one level
};

// Usage kind whose conversion produces and uploads the second output only.
constexpr int kAsyncUploadUsageSecondOutputOnly = 6;

// One image a conversion job writes: `imageCount` images of `imageSize` bytes, each a mip chain.
struct AsyncUploadImage
{
    uint8_t* data = nullptr;
    int32_t imageSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t imageCount = 0;
    int32_t format = 0;
};

// One texture's upload through the queue. The texture code acquires it, fills the first block
// and submits it; the queue fills the rest. Any thread may fill and submit; everything after
// submission happens on the main thread, except the conversion job, which writes only the
// request's ring reservation.
struct AsyncUploadRequest
{
    // Filled by the texture code.
    int32_t textureID = 0;
    int32_t secondaryTextureID = 0;
    int32_t imageSize = 0; // bytes of one image (every mip level) in the file
    int32_t faceDataSize = 0; // cube maps: bytes of one face
    int32_t faceSize = 0; // cube maps: side of level 0
    int32_t imageCount = 1;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t uploadFlags = 0;
    int32_t format = 0;
    uint32_t flags = 0; // AsyncUploadFlags and the sampler bits
    float mipBias = 0.0f;
    AsyncUploadImage conversionOutputs[2]; // sizes and formats; the queue sets the data pointers
    uint8_t* convertedBuffer = nullptr; // optional converted data (label 2), freed after the upload
    Object* texture = nullptr;
    int32_t fileOffset = 0;
    CoreString filePath;
    CoreString name;

    // Filled by the queue.
    uint8_t* readBuffer = nullptr;
    int32_t reservationSize = 0;
    int32_t reservationSlot = -1;
    JobWaitHandle conversionJob;
    bool conversionStarted = false;
    // Incremented each time the request finishes; never 0 while handed out. Read from any thread.
    std::atomic<uint32_t> completionCounter {1};
    AtomicNode poolLink = {}; // links the record in the request pool

    int GetMipCount() const { return int(flags & kAsyncUploadMipCountMask); }
    int GetDimension() const { return int((flags >> kAsyncUploadDimensionShift) & 15); }
    int GetUsageKind() const { return int((flags >> kAsyncUploadUsageShift) & 15); }
    int GetColorSpaceBits() const { return int((flags >> kAsyncUploadColorSpaceShift) & 3); }
};

// The sampler bits of a request's flags, as the texture code packs them: anisotropy level (0-63)
// in bits 8-13, filter mode in 22-24, wrap mode in 25-26.
uint32_t PackAsyncUploadSampler(int filterMode, int wrapMode, int anisoLevel);
// The settings SetTextureParams gets after the upload: those bits, mip maps from bit 31, the
// colour space bits and the request's mip bias.
GfxSamplerSettings UnpackAsyncUploadSampler(const AsyncUploadRequest& request);
