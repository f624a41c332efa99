#include "Classes/Video/CMVideoSampling.h"

#include "Classes/GlesHelper.h"
#include "Classes/Video/CVTextureCache.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/SampleBuffer.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <GLES2/gl2.h>

void InitVideoSampling(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling {};
    sampling->cvTextureCache = CreateCVTextureCache();
}

void ReleaseVideoSampling(CMVideoSampling* sampling)
{
    if (sampling->cvImageBuffer != nullptr)
        sampling->cvImageBuffer->Release();
    sampling->cvImageBuffer = nullptr;
    ReleaseCVTextureCacheTexture(sampling->cvTextureCacheTexture);
    sampling->cvTextureCacheTexture = nullptr;
    ReleaseCVTextureCache(sampling->cvTextureCache);
    sampling->cvTextureCache = nullptr;
}

uintptr_t SampleVideoFrame(CMVideoSampling* sampling, SampleBuffer* buffer, size_t* width, size_t* height)
{
    if (sampling->cvImageBuffer != nullptr)
        sampling->cvImageBuffer->Release();
    sampling->cvImageBuffer = buffer != nullptr ? buffer->ImageBuffer() : nullptr;
    *width = 0;
    *height = 0;
    if (sampling->cvImageBuffer != nullptr)
    {
        sampling->cvImageBuffer->Retain();
        *width = size_t(sampling->cvImageBuffer->Width());
        *height = size_t(sampling->cvImageBuffer->Height());
    }
    // The old texture goes back before a new one is asked for, or the cache keeps every frame.
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        ReleaseCVTextureCacheTexture(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushCVTextureCache(sampling->cvTextureCache);
    }
    if (sampling->cvImageBuffer == nullptr)
        return 0;
    sampling->cvTextureCacheTexture
        = CreateTextureFromCVTextureCache(sampling->cvTextureCache, sampling->cvImageBuffer, *width, *height);
    if (sampling->cvTextureCacheTexture == nullptr)
        return 0;
    const uintptr_t handle = GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture);
    if (RadirSelectedRenderingAPI() != apiMetal)
    {
        uint32_t saved = 0;
        GLES_CHK(saved = GetTextureBinding2DGLES());
        GLES_CHK(BindTexture2DGLES(uint32_t(handle)));
        GLES_CHK(SetTexParameter2DGLES(GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(SetTexParameter2DGLES(GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(SetTexParameter2DGLES(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(SetTexParameter2DGLES(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        GLES_CHK(BindTexture2DGLES(saved));
    }
    return handle;
}

uintptr_t CurrentVideoSamplingTexture(const CMVideoSampling* sampling)
{
    return sampling->cvTextureCacheTexture != nullptr ? GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture)
                                                      : 0;
}
