#pragma once

#include "Platform/MetalFake/MetalTypes.h"

#include <cstdint>
#include <vector>

class PixelBuffer;

// The texture cache: GPU textures made from pixel buffers. Under GL ES the textures are real GL
// textures of the context's share group (the pixels are uploaded, standing in for the system's
// shared memory); under Metal a texture is a texture of the Metal stand-in's device holding the
// buffer's pixels (BGRA8Unorm, plane 0). A released
// texture stays in the cache until the next flush, which keeps the storage of the last few for
// new textures of their size, as the system's cache recycles them.
// Main thread only.
class TextureCache;

// What a cache hands out; owned by its cache, released with ReleaseTexture.
struct CacheTexture
{
    TextureCache* cache;
    PixelBuffer* pixelBuffer; // retained
    uint32_t target;
    uint32_t name; // GL name; 0 under Metal
    int width;
    int height;
    bool released;
    mtl::TextureRef metalTexture; // under Metal; null under GL ES
};

class TextureCache
{
public:
    enum Status : int
    {
        kSuccess = 0,
        kInvalidArgument = -6661,
        kAllocationFailed = -6662,
        kInvalidPixelFormat = -6680,
        kInvalidSize = -6681,
    };

    // Status kInvalidArgument without a context (or device: an `mtl::Device`); out is null on
    // failure.
    static int CreateGLES(void* context, TextureCache** out);
    static int CreateMetal(void* device, TextureCache** out);
    // Frees every texture, released or not.
    void Release();

    // Under GL ES: the target must be GL_TEXTURE_2D, the format GL_BGRA_EXT with type
    // GL_UNSIGNED_BYTE, the plane 0 and the size the buffer's. The texture is made, filled and
    // left with the GL defaults; the GL binding is restored.
    int CreateTextureFromImage(PixelBuffer* image, uint32_t target, uint32_t internalFormat, int width, int height,
        uint32_t format, uint32_t type, int plane, CacheTexture** out);
    int CreateMetalTextureFromImage(
        PixelBuffer* image, uint32_t pixelFormat, int width, int height, int plane, CacheTexture** out);
    // The texture goes at the next flush.
    void ReleaseTexture(CacheTexture* texture);
    void Flush(uint64_t flags);

    bool IsMetal() const { return m_Device != nullptr; }
    // Textures the cache still holds, released ones awaiting a flush included.
    int TextureCount() const { return int(m_Textures.size()); }
    int FlushCount() const { return m_Flushes; }

    // Tests: the next Create answers this status (0: creation works again).
    static void SetNextCreateFailure(int status);
    static int LiveCount();

private:
    TextureCache(void* context, void* device);
    ~TextureCache();
    void FreeTexture(CacheTexture* texture);
    // A recycled GL name of that size, or 0.
    uint32_t TakeRecycled(int width, int height);

    struct RecycledName
    {
        uint32_t name;
        int width;
        int height;
    };

    [[maybe_unused]] void* m_Context;
    void* m_Device;
    std::vector<CacheTexture*> m_Textures;
    std::vector<RecycledName> m_Recycled;
    int m_Flushes = 0;
};

constexpr uint32_t kMetalPixelFormatBGRA8Unorm = 80;
