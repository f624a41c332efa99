/*
 * Places updaters in the kit's aligned memory with placement new, so releasing one means running
 * the destructor and then returning the block to the same allocator. The pixels are borrowed: an
 * updater's release leaves the atlas memory as it is.
 */
#include "Runtime/GlobalIllumination/RadirGPUTextureUpdater.h"

#include "Platform/GIKit/GeoAllocator.h"

#include <new>

RadirGPUTextureUpdater* RadirGPUTextureUpdater::Create(int32_t format, int32_t rowBytes, void* pixels, int32_t width,
    int32_t height, int32_t colorSpace, int32_t outputIndex)
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(RadirGPUTextureUpdater), 8, "RadirGPUTextureUpdater");
    return memory != nullptr ? new (memory)
               RadirGPUTextureUpdater(format, rowBytes, pixels, width, height, colorSpace, outputIndex)
                             : nullptr;
}

RadirGPUTextureUpdater::RadirGPUTextureUpdater(int32_t format, int32_t rowBytes, void* pixels, int32_t width,
    int32_t height, int32_t colorSpace, int32_t outputIndex)
    : m_Format(format)
    , m_RowBytes(rowBytes)
    , m_Pixels(pixels)
    , m_Width(width)
    , m_Height(height)
    , m_ColorSpace(colorSpace)
    , m_Constant(5)
    , m_OutputIndex(outputIndex)
{
}

void RadirGPUTextureUpdater::Release()
{
    // The destructor runs while the block is still valid; no member may be touched after the free.
    this->~RadirGPUTextureUpdater();
    Geo::GeoAlignedFree(this, "RadirGPUTextureUpdater this");
}
