#pragma once

#include "Platform/GIKit/GpuTextureInterfaces.h"

// Describes to the kit where a system's output lies inside an atlas texture: its first pixel,
// the atlas pitch and the format the kit asked for. Nothing is uploaded from here; the runtime
// uploads the atlas textures the commits marked dirty.
class RadirGPUTextureUpdater final : public Enlighten::IGpuTextureUpdater
{
public:
    // In kit memory ("RadirGPUTextureUpdater"); null when that fails.
    static RadirGPUTextureUpdater* Create(int32_t format, int32_t rowBytes, void* pixels, int32_t width, int32_t height,
        int32_t colorSpace, int32_t outputIndex);

    RadirGPUTextureUpdater(int32_t format, int32_t rowBytes, void* pixels, int32_t width, int32_t height,
        int32_t colorSpace, int32_t outputIndex);
    ~RadirGPUTextureUpdater() override = default;

    void Release() override;
    void* GetPixels() const override { return m_Pixels; }
    int32_t GetPitch() const override { return m_RowBytes; }
    int32_t GetLockCount() const override { return 0; }
    int32_t IsWritable() const override { return 1; }
    void UpdateTexture() override { }
    void UpdateRegion() override { }
    void BeginUpdate() override { }
    void EndUpdate() override { }
    bool IsFormat(int32_t format) const override { return format == m_Format; }

private:
    int32_t m_Format;
    int32_t m_RowBytes;
    void* m_Pixels;
    // Kept as the kit hands them over; nothing reads them.
    [[maybe_unused]] int32_t m_Width;
    [[maybe_unused]] int32_t m_Height;
    [[maybe_unused]] int32_t m_ColorSpace;
    [[maybe_unused]] int32_t m_Constant;
    [[maybe_unused]] int32_t m_OutputIndex;
};
