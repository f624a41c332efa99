#pragma once

#include "Platform/GIKit/GeoTypes.h"

#include <cstdint>

// How the kit reaches the textures its solver writes: a texture is a window described by its
// updater (pixels, pitch, format); the allocator makes textures for systems and cubemaps.
namespace Enlighten
{
// Output formats of a system's output texture.
enum OutputTextureFormat : int32_t
{
    kOutputFormatRGBM = 0,
    kOutputFormatDirectional = 1,
};

inline constexpr int kNumOutputTextureTypes = 5;

class IGpuTextureUpdater : public Geo::IGeoReleasable
{
public:
    virtual void* GetPixels() const = 0;
    virtual int32_t GetPitch() const = 0;
    virtual int32_t GetLockCount() const = 0;
    virtual int32_t IsWritable() const = 0;
    // The kit calls the first after it wrote new output into the pixels.
    virtual void UpdateTexture() = 0;
    virtual void UpdateRegion() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual bool IsFormat(int32_t format) const = 0;
};

class IGpuTexture : public Geo::IGeoReleasable
{
public:
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};

class IGpuTextureAllocator
{
public:
    virtual ~IGpuTextureAllocator() = default;
    virtual IGpuTexture* CreateSystemTexture(int32_t width, int32_t height, int32_t format) = 0;
    virtual IGpuTexture* CreateProbeTexture(int32_t width, int32_t height, int32_t format) = 0;
    virtual IGpuTexture* CreateDynamicCubemap(int32_t size) = 0;
    virtual IGpuTexture* CreateVolumeTexture(int32_t width, int32_t height, int32_t depth, int32_t format) = 0;
};
} // namespace Enlighten
