#pragma once

#include <cstddef>
#include <cstdint>

class PixelBuffer;
class SampleBuffer;
class TextureCache;
struct CacheTexture;

// Turns each frame of a video stream into a texture through a texture cache; the latest frame's
// image buffer is kept retained while its texture is in use. Main thread only.
struct CMVideoSampling
{
    TextureCache* cvTextureCache;
    CacheTexture* cvTextureCacheTexture;
    PixelBuffer* cvImageBuffer;
};

void InitVideoSampling(CMVideoSampling* sampling);
void ReleaseVideoSampling(CMVideoSampling* sampling);
// The frame's texture handle, 0 when none could be made; the frame's size goes to the outputs.
uintptr_t SampleVideoFrame(CMVideoSampling* sampling, SampleBuffer* buffer, size_t* width, size_t* height);
uintptr_t CurrentVideoSamplingTexture(const CMVideoSampling* sampling);
