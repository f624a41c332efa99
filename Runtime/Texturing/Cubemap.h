#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Texturing/Texture2D.h"

// A 2D texture of six square power-of-two faces (image f is face f), uploaded as a cube.
class Cubemap : public Texture2D
{
    RADIR_OBJECT_CLASS(Cubemap, Texture2D, 89)

public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_SourceTextures, "m_SourceTextures", 0);
        transfer.Align();
    }

    int GetDimension() const override { return 4; }
    void UploadTexture(bool forceFull) override;
    // Streamed faces upload as a cube: six images of one size, clamped, never converted.
    void FillAsyncUploadDescription(AsyncUploadRequest& request) override;
    void RebuildMipMap() override;
    // The image count is always 6.
    bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount, int mipCount,
        void* nativeTexture) override;

    // The textures the faces were made from.
    dynamic_array<PPtr<Texture2D>> m_SourceTextures;
};
