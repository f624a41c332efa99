/*
 * Gives texture tests a graphics device that stores what uploads, sampler changes, deletions,
 * readbacks and render-target calls received in public vectors, so a test can act on a texture and
 * then look at what reached the device. The fixture empties those vectors and fixes the capability
 * values that decide texture sizes before a test runs, then puts the earlier capabilities back.
 * Tests share a single device object through GetTextureRecordingDevice, so a test has to fetch it
 * after the program's test environment has created it.
 */
#pragma once

#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <utility>

#include <cstdint>
#include <cstring>
#include <vector>

// The recording device, keeping what each texture upload and sampler change received.
class TextureRecordingDevice : public RecordingGfxDevice
{
public:
    // The upload methods fill this by position, so a field added or moved here must be added or
    // moved in their push_back calls too.
    struct Upload
    {
        int32_t textureID;
        int kind; // 2 (2D), 3 (3D) or 4 (cube)
        std::vector<uint8_t> bytes;
        const uint8_t* data;
        size_t size;
        size_t faceSize;
        int width;
        int height;
        int depth;
        int format;
        int mipCount;
        uint32_t flags;
        int colorSpace;
    };
    struct Params
    {
        int32_t textureID;
        int dimension;
        GfxSamplerSettings settings;
    };

    TextureRecordingDevice()
        : RecordingGfxDevice(8)
    {
    }

    // The bytes are copied because the texture may drop its pixels right after the upload. The raw
    // pointer is kept beside the copy for comparing addresses, and reading through it later is
    // valid only while the texture data still lives.
    void UploadTexture2D(int32_t id, int dimension, const uint8_t* data, size_t size, int width, int height,
        int format, int mipCount, uint32_t flags, int colorSpace) override
    {
        uploads.push_back({id, dimension, {data, data + size}, data, size, 0, width, height, 1, format, mipCount,
            flags, colorSpace});
    }
    // Leaves bytes empty, so a test can check the pointer and sizes of a cube upload but not its
    // content. The one face width serves as both width and height.
    void UploadTextureCube(int32_t id, const uint8_t* data, size_t size, size_t faceSize, int faceWidth,
        int format, int mipCount, uint32_t flags, int colorSpace) override
    {
        uploads.push_back({id, 4, {}, data, size, faceSize, faceWidth, faceWidth, 1, format, mipCount, flags,
            colorSpace});
    }
    // This call carries no face size or colour space, so both are recorded as 0.
    void UploadTexture3D(int32_t id, const uint8_t* data, size_t size, int width, int height, int depth,
        int format, int mipCount, uint32_t flags) override
    {
        uploads.push_back({id, 3, {}, data, size, 0, width, height, depth, format, mipCount, flags, 0});
    }
    void SetTextureParams(int32_t id, int dimension, const GfxSamplerSettings& settings) override
    {
        params.push_back({id, dimension, settings});
    }
    void DeleteTexture(int32_t id) override { deleted.push_back(id); }
    // Fills the asked rectangle of the view with 0x11 bytes, as a target of that colour would.
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX,
        int destinationY) override
    {
        readbacks.push_back({x, y, width, height, destinationX, destinationY});
        const int bytesPerPixel = GetBytesPerPixel(image.GetFormat());
        // Rows are addressed one by one through GetRowPtr, so padding between rows stays
        // untouched. With 4 bytes per pixel, destinationX 2 and width 3, the fill covers bytes 8
        // to 19 of the row. Nothing is clipped: the rectangle must lie inside the image.
        for (int row = 0; row < height; ++row)
            std::memset(image.GetRowPtr(destinationY + row) + destinationX * bytesPerPixel, 0x11,
                size_t(width * bytesPerPixel));
        return true;
    }

    // Render targets: what each SetRenderTargets bound, kept as the active targets.
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        RecordingGfxDevice::SetRenderTargets(setup);
        setups.push_back(setup);
        activeSetup = setup;
    }
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override
    {
        // Slots outside the bound count answer null, so leftover entries of the setup are not
        // handed out.
        return index >= 0 && index < activeSetup.colorCount ? activeSetup.color[index] : nullptr;
    }
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return activeSetup.depthSurface; }
    int GetActiveRenderTargetCount() const override { return activeSetup.colorCount; }
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override
    {
        resolves.push_back({source, destination});
    }
    void DiscardContents(RenderSurfaceBase* surface) override { discarded.push_back(surface); }
    void GrabIntoRenderTexture(
        RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width, int height) override
    {
        grabs.push_back({color, depth, x, y, width, height});
    }

    // A handle that names the id it was asked for.
    void* GetNativeTexturePointer(int32_t textureID) override
    {
        // The cast through uint32_t stops a negative id from being sign-extended into the upper
        // half of a 64-bit handle. Id 5 gives 0x10005.
        return reinterpret_cast<void*>(uintptr_t(0x10000) + uintptr_t(uint32_t(textureID)));
    }

    // Empties the records but leaves activeSetup alone, as that is the current binding and not a
    // history.
    void Clear()
    {
        setups.clear();
        resolves.clear();
        discarded.clear();
        grabs.clear();
        uploads.clear();
        params.clear();
        deleted.clear();
        readbacks.clear();
    }

    std::vector<Upload> uploads;
    std::vector<Params> params;
    std::vector<int32_t> deleted;
    struct Readback
    {
        int x, y, width, height, destinationX, destinationY;
    };
    std::vector<Readback> readbacks;
    std::vector<RenderTargetSetup> setups;
    RenderTargetSetup activeSetup;
    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> resolves;
    std::vector<RenderSurfaceBase*> discarded;
    struct Grab
    {
        RenderSurfaceBase* color;
        RenderSurfaceBase* depth;
        int x, y, width, height;
    };
    std::vector<Grab> grabs;
};

// Dereferences a pointer that is set only between the test environment's SetUp and TearDown, so it
// must not be called from static initialisers.
TextureRecordingDevice& GetTextureRecordingDevice();

// Every texture test starts with a clean device record and restores the capabilities it changes.
class TextureDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The copy must be taken before the first change below, or TearDown would restore the
        // test's own values. With npotSupport 2, uncompressed sizes such as 6 x 5 are not rounded
        // up to powers of two.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().npotSupport = 2;
        GetGraphicsCaps().supports3DTextures = true;
        device().Clear();
    }
    void TearDown() override { GetGraphicsCaps() = m_SavedCaps; }
    static TextureRecordingDevice& device() { return GetTextureRecordingDevice(); }

private:
    GraphicsCaps m_SavedCaps;
};
