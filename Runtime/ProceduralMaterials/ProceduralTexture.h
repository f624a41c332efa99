#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputTexture.h"
#include "Runtime/ProceduralMaterials/TextureOutputDesc.h"
#include "Runtime/Texturing/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;
struct ColorRGBA32;

// The layout of a procedural texture's baked pixels.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 62;

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// The texture showing one output of a procedural material: baked pixels from its file until a
// generated output arrives, a 1x1 placeholder until any pixels exist, and for readable materials
// a copy of the generated level 0 for read-back. Main thread, except UpdateTextureFormat.
class ProceduralTexture : public Texture
{
    RADIR_OBJECT_CLASS(ProceduralTexture, Texture, 186)

public:
    // The uploaded format while nothing is uploaded.
    static constexpr int32_t kNothingUploaded = 62;

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void OnAfterLoadThreaded() override { UpdateTextureFormat(); }
    bool IgnoreInReferenceCollection() const override { return false; }

    int GetDimension() const override { return 2; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    // A mip count of 0 (nothing uploaded) also answers true.
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int GetMipmapCount() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageReference& destination, int blitMode) const override;

    // A new texture showing `source`'s output for `material` (or none); its material's texture
    // properties that name the source are re-pointed at the copy's first generated upload.
    static ProceduralTexture* CreateCopyFor(const ProceduralTexture& source, ProceduralMaterial* material);
    void SetSubstanceMaterial(ProceduralMaterial* material);
    // The live texture with the id, null for none or another class; nothing is loaded.
    static ProceduralTexture* FromInstanceID(int32_t instanceID);
    ProceduralMaterial* GetSubstanceMaterial() const { return m_Material; }
    const TextureOutputDesc& GetOutputDesc() const { return m_OutputDesc; }
    TextureOutputDesc& GetOutputDesc() { return m_OutputDesc; }
    // Keeps this texture's upload state and output flags.
    void SetOutputDesc(const TextureOutputDesc& desc);
    void InvalidateUploadedState();

    void UploadSubstanceTexture(SubstanceOutputTexture& output);
    void UploadBakedData();
    void UploadPlaceholder();
    void UnloadFromGfxDevice();
    void UpdateTextureFormat();
    void UpdateMaterialProperties();

    bool GetPixels32(ColorRGBA32* destination) const;

    const dynamic_array<uint8_t>& GetBakedData() const { return m_BakedData; }
    dynamic_array<uint8_t>& GetBakedData() { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    TextureParameters& GetBakedParameters() { return m_BakedParameters; }
    int32_t GetUploadedFormat() const { return m_UploadedFormat; }

private:
    void RegisterUploaded(int32_t uploadState);
    const char* GetMaterialName() const;

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Material = nullptr;
    int32_t m_UploadedWidth = 0;
    int32_t m_UploadedHeight = 0;
    int32_t m_UploadedMipCount = 0;
    int32_t m_UploadedFormat = kNothingUploaded;
    dynamic_array<uint8_t> m_BakedData = dynamic_array<uint8_t>(kMemTexture);
    TextureParameters m_BakedParameters;
    int32_t m_SourceTextureID = 0;
    TextureOutputDesc m_OutputDesc;
};

template<class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_OutputDesc.substanceTextureUID, "m_SubstanceTextureUID");
        transfer.Transfer(m_OutputDesc.type, "Type");
        transfer.Transfer(m_OutputDesc.alphaSource, "AlphaSource");
        transfer.Transfer(m_OutputDesc.alphaSourceUID, "m_AlphaSourceUID");
        transfer.Transfer(m_OutputDesc.alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
        transfer.Transfer(m_OutputDesc.alphaSourceIsInverted, "m_AlphaSourceIsInverted");
        transfer.Align();
        transfer.Transfer(m_OutputDesc.mipmaps, "m_Mipmaps");
        transfer.Transfer(m_OutputDesc.format, "Format");
    }
    if (m_OutputDesc.format > 3)
        m_OutputDesc.format = 0;
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_BakedData, "m_BakedData");
        transfer.Align();
        transfer.Transfer(m_BakedParameters, "m_BakedParameters");
        transfer.Transfer(m_UsageMode, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    }
}
