/*
 * Declares a texture that owns a CPU pixel buffer beside its device copy, and defines how it is
 * stored. On a read, Transfer collects the sizes and the byte count, lets AcceptStoredData check
 * them and allocate, then fills that buffer. A write sends the members in the same order without
 * the check. UnloadFromGfxDevice drops only the device copy, so UploadToGfxDevice can make it
 * again from m_Pixels.
 */
#pragma once

#include "Runtime/Player/QualitySetting.h"
#include "Runtime/Texturing/Texture.h"

#include <type_traits>

// A volume texture with its own pixel buffer (levels one after another, each all its slices),
// uploaded only where the device has 3D textures.
class Texture3D : public Texture
{
    RADIR_OBJECT_CLASS(Texture3D, Texture, 117)

public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // Counts the CPU bytes of all levels, without the spare texel.
    size_t GetMemoryFootprint() const override { return m_DataSize; }

    int GetDimension() const override { return 3; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void UnloadFromGfxDevice(bool) override { DeleteDeviceTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }
    bool ExtractImage(ImageReference& destination, int blitMode) const override;

    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipMaps);
    // Rebuilds the mip chain first when asked, then uploads.
    void Apply(bool updateMipmaps);
    // Refused (logged) for compressed formats; nothing without mip maps or pixels.
    void RebuildMipMap();
    // force makes a repeat upload pass the same mode as a first one.
    void UploadTexture(bool force);
    void DeleteDeviceTexture();

    int GetDepth() const { return m_Depth; }
    TextureFormat GetTextureFormat() const { return m_Format; }
    uint32_t GetDataSize() const { return m_DataSize; }
    // Null until InitTexture or a load provides a buffer. Slices follow each other: in a 4x4x4
    // volume at 4 bytes per pixel, slice 2 of the top level begins at byte 128.
    uint8_t* GetPixels() { return m_Pixels; }

private:
    void FreePixels();
    // Takes stored fields after checking them against the stored bytes; false loads it empty.
    bool AcceptStoredData(int width, int height, int depth, TextureFormat format, int mipCount, uint32_t dataSize,
        int32_t storedBytes);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    // Owned; released through FreePixels, which uses the memory label it was allocated with.
    uint8_t* m_Pixels = nullptr;
    // Stays below 2^31, because storage passes it as int32_t.
    uint32_t m_DataSize = 0;
    // Set by UploadTexture and cleared by DeleteDeviceTexture, which does nothing while it is
    // false.
    bool m_Uploaded = false;
};

template<class TransferFunction> void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The locals keep unchecked stored values out of the members; on a write they just carry the
    // members out.
    int32_t width = m_Width, height = m_Height, depth = m_Depth, format = m_Format, mipCount = m_MipCount;
    uint32_t dataSize = m_DataSize;
    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(depth, "m_Depth", 16);
    transfer.Transfer(format, "m_Format", 0);
    transfer.Transfer(mipCount, "m_MipCount", 16);
    transfer.Align();
    transfer.Transfer(dataSize, "m_DataSize", 16);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    int32_t storedBytes = int32_t(m_DataSize);
    transfer.TransferTypelessSize(storedBytes, "image data", 1);
    if constexpr (TransferFunction::kIsReading)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
        {
            // Version 1 stored a flag, which must become a level count before AcceptStoredData
            // compares the sizes with it.
            bool mipMap = false;
            if (transfer.IsStoredVersionAtMost(1) && ReadStoredFieldIfPresent(transfer, mipMap, "m_MipMap"))
                mipCount = mipMap ? CalculateMipCount(width, height, depth) : 1;
        }
        // Has to sit between the size and the bytes: it needs the first and allocates m_Pixels for
        // the second.
        const bool accepted = AcceptStoredData(width, height, depth, format, mipCount, dataSize, storedBytes);
        transfer.TransferTypelessBytes(storedBytes, accepted && storedBytes > 0 ? m_Pixels : nullptr);
    }
    else
    {
        transfer.TransferTypelessBytes(storedBytes, m_Pixels);
    }
}
