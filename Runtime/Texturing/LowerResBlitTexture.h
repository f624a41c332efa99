#pragma once

#include "Runtime/ShaderSystem/TexEnvData.h"
#include "Runtime/Texturing/Texture.h"

// The texture the host presents a frame rendered at a lower resolution through: the host points
// its texture id at the lower-resolution colour surface and sets its size. It owns no device
// texture, so it uploads, unloads and applies nothing, and only forgets its id when destroyed.
// Not stored; hide flags 61. Main thread.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode);

    // A new one with a fresh instance id, reset and woken as made at run time.
    static LowerResBlitTexture* Create();

    void CleanupBeforeDestroy() override;
    int GetDimension() const override { return kTexDim2D; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void ApplySettings() override { }
    void UnloadFromGfxDevice(bool) override { }
    void UploadToGfxDevice() override { }
    bool ExtractImage(ImageReference&, int) const override { return false; }

    void SetSize(int width, int height);
    // The host's id for the lower-resolution surface; the id made at construction is given back.
    void SetTextureID(int32_t textureID);

private:
    bool m_OwnsTextureID = true;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
