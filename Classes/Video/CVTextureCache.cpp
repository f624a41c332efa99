#include "Classes/Video/CVTextureCache.h"

#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/TextureCache.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>

namespace
{
bool IsMetal()
{
    return RadirSelectedRenderingAPI() == apiMetal;
}
} // namespace

TextureCache* CreateCVTextureCache()
{
    TextureCache* cache = nullptr;
    const int status = IsMetal() ? TextureCache::CreateMetal(GetMetalDevice(), &cache)
                                 : TextureCache::CreateGLES(GetMainDisplayContextGLES(), &cache);
    if (status != TextureCache::kSuccess)
    {
        // The same text under Metal: callers and logs look for one message.
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", status);
        return nullptr;
    }
    return cache;
}

void FlushCVTextureCache(TextureCache* cache)
{
    if (cache != nullptr)
        cache->Flush(0);
}

void ReleaseCVTextureCache(TextureCache* cache)
{
    if (cache != nullptr)
        cache->Release();
}

CacheTexture* CreateTextureFromCVTextureCache(
    TextureCache* cache, PixelBuffer* imageBuffer, size_t width, size_t height)
{
    if (cache == nullptr)
        return nullptr;
    CacheTexture* texture = nullptr;
    const int status = IsMetal() ? cache->CreateMetalTextureFromImage(
                           imageBuffer, kMetalPixelFormatBGRA8Unorm, int(width), int(height), 0, &texture)
                                 : cache->CreateTextureFromImage(imageBuffer, GL_TEXTURE_2D, GL_RGBA, int(width),
                                     int(height), GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0, &texture);
    if (status != TextureCache::kSuccess)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", status);
        return nullptr;
    }
    return texture;
}

void ReleaseCVTextureCacheTexture(CacheTexture* texture)
{
    if (texture != nullptr)
        texture->cache->ReleaseTexture(texture);
}

uint32_t GetGLTextureFromCVTextureCache(const CacheTexture* texture)
{
    if (IsMetal())
        HostAssertionFailure("RadirSelectedRenderingAPI() != apiMetal");
    return texture->name;
}

void* GetMetalTextureFromCVTextureCache(const CacheTexture* texture)
{
    if (!IsMetal())
        HostAssertionFailure("RadirSelectedRenderingAPI() == apiMetal");
    return texture->metalTexture.get();
}

uintptr_t GetTextureFromCVTextureCache(const CacheTexture* texture)
{
    if (IsMetal())
        return reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(texture));
    return GetGLTextureFromCVTextureCache(texture);
}

PixelBuffer* CreatePixelBufferForTextureCache(size_t width, size_t height)
{
    // The stand-in's buffers are BGRA and shareable with either API; no attributes to pass.
    if (width > size_t(INT32_MAX) || height > size_t(INT32_MAX))
        return nullptr;
    return PixelBuffer::Create(int(width), int(height));
}

CacheTexture* CreateTextureWithPixelBuffer(
    TextureCache* cache, size_t width, size_t height, PixelBuffer** outPixelBuffer)
{
    *outPixelBuffer = CreatePixelBufferForTextureCache(width, height);
    if (*outPixelBuffer == nullptr)
        return nullptr;
    return CreateTextureFromCVTextureCache(cache, *outPixelBuffer, width, height);
}
