#pragma once

#include <cstddef>
#include <cstdint>

class PixelBuffer;
class TextureCache;
struct CacheTexture;

// GPU textures made from video pixel buffers through the media texture cache, by the selected
// rendering API: under GL ES on the main display's context, under Metal on the Metal device.
// Failures print their status and answer null. Main thread only.
TextureCache* CreateCVTextureCache();
void FlushCVTextureCache(TextureCache* cache);
void ReleaseCVTextureCache(TextureCache* cache);
CacheTexture* CreateTextureFromCVTextureCache(
    TextureCache* cache, PixelBuffer* imageBuffer, size_t width, size_t height);
// The texture stays in the cache until its next flush.
void ReleaseCVTextureCacheTexture(CacheTexture* texture);

uint32_t GetGLTextureFromCVTextureCache(const CacheTexture* texture);
void* GetMetalTextureFromCVTextureCache(const CacheTexture* texture);
// The API-neutral handle: the Metal texture under Metal, else the GL name.
uintptr_t GetTextureFromCVTextureCache(const CacheTexture* texture);

PixelBuffer* CreatePixelBufferForTextureCache(size_t width, size_t height);
// Makes the pixel buffer (the caller releases it) and a cache texture over it.
CacheTexture* CreateTextureWithPixelBuffer(
    TextureCache* cache, size_t width, size_t height, PixelBuffer** outPixelBuffer);
