#pragma once

#include "Runtime/Texturing/Texture.h"

// A volume texture with its own pixel buffer (levels one after another, each all its slices),
// uploaded only where the device has 3D textures.
class Texture3D : public Texture
{
    RADIR_OBJECT_CLASS(Texture3D, Texture, 117)

public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetMemoryFootprint() const override { return m_DataSize; }

    int GetDimension() const override { return 3; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void UnloadFromGfxDevice(bool) override { DeleteDeviceTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }
    bool ExtractImage(ImageReference& destination, int blitMode) const override;

    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipMaps);
    void UploadTexture(bool force);
    void DeleteDeviceTexture();

    int GetDepth() const { return m_Depth; }
    TextureFormat GetTextureFormat() const { return m_Format; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetPixels() { return m_Pixels; }

private:
    void FreePixels();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    uint8_t* m_Pixels = nullptr;
    uint32_t m_DataSize = 0;
    bool m_Uploaded = false;
};
