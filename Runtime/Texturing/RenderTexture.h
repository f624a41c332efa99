/*
 * Holds the settings of a drawable texture together with the surfaces made from them. Callers
 * configure it through the setters, then Create or EnsureCreated builds the surfaces, whose
 * pointers are null until then. Release drops the surfaces but keeps the settings, so the same
 * object can be created again. The class also reserves a second texture id for readable depth and
 * carries the links of a list of loaded textures, walked from GetFirstLoaded through
 * GetNextLoaded.
 */
#pragma once

#include "Runtime/Texturing/Texture.h"

#include <cstdint>

struct RenderSurfaceBase;
struct RenderTargetSetup;

// A texture the device draws into. Its colour, resolved colour and depth surfaces are made from
// the settings on first use; while it has any, the storage shape cannot change. Main thread.
class RenderTexture : public Texture
{
    RADIR_OBJECT_CLASS(RenderTexture, Texture, 84)

public:
    // The values index per-format tables and are saved as plain numbers by Transfer, so
    // renumbering would change the meaning of stored data. kFormatLast bounds the range checks.
    enum Format
    {
        kFormatARGB32 = 0,
        kFormatDepth = 1,
        kFormatShadowMap = 3,
        kFormatDefault = 7,
        kFormatDefaultHDR = 9,
        kFormatLast = 21,
    };
    enum Dimension
    {
        kDimension2D = 2,
        kDimension3D = 3,
        kDimensionCube = 4,
    };
    // Activation flags of SetActive and SetActiveMRT.
    enum ActivateFlags
    {
        kActivateKeepViewport = 1,
        kActivateForceResolveAA = 2,
        kActivateColorDontCare = 4,
        kActivateDepthDontCare = 8,
        kActivateForceSet = 16,
    };

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    size_t GetMemoryFootprint() const override { return size_t(GetRuntimeMemorySize()); }

    int GetDimension() const override { return m_Dimension; }
    int GetSamplerCompareMode() const override { return m_SamplerCompareMode; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void ApplySettings() override;
    // The surfaces come from Create and not from stored pixels, so there is nothing to upload or
    // unload here.
    void UnloadFromGfxDevice(bool) override { }
    void UploadToGfxDevice() override { }
    bool ExtractImage(ImageReference&, int) const override { return false; }

    // Refused with an error (and no change) once the texture is created.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetAntiAliasing(int samples);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetSamplerCompareMode(int mode);
    void SetSampleOnlyDepth(bool sampleOnly) { m_SampleOnlyDepth = sampleOnly; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetSampleOnlyDepth() const { return m_SampleOnlyDepth; }
    int32_t GetDepthTextureID() const { return m_DepthTextureID; }
    bool DepthHasTexture() const { return m_DepthHasTexture; }
    int GetRegisteredMemorySize() const { return m_RegisteredMemorySize; }
    // An estimate from the current settings, given even when no surface exists;
    // GetRegisteredMemorySize returns what was entered in the frame statistics, 0 while not
    // created.
    int GetRuntimeMemorySize() const;

    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolvedColorSurface() const { return m_ResolvedColorSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    // Create ends with both surfaces or neither. The resolved surface is not tested because it
    // exists just beside a colour surface.
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }

    bool IsMipMapAllowed(bool requested) const;
    // Makes the surfaces when missing; false (with the reason logged) when it cannot.
    bool Create();
    // Prefer this to DestroySurfaces, which does not move the active target away first.
    void Release();
    void DestroySurfaces();
    void DiscardContents(bool discardColor, bool discardDepth);
    void ResolveAntiAliasing();
    void GrabPixels(int x, int y, int width, int height);
    void SetVerticalFlip(bool flipped);
    void UpdateTexelSizeAndMipCount(bool mipMapped);

    // The texture when it has (or now gets) surfaces; null for none or when creation fails.
    static RenderTexture* EnsureCreated(RenderTexture* texture);
    static void DiscardIfCreated(RenderTexture* texture, bool color, bool depth);
    // The back buffer's surfaces for none.
    static void DiscardContents(RenderTexture* texture, bool discardColor, bool discardDepth);
    static void ReleaseAll();
    // Textures join the list in OnAfterLoad and leave it in CleanupBeforeDestroy; the list does
    // not own them.
    static RenderTexture* GetFirstLoaded() { return s_FirstLoaded; }
    // The live render texture of an instance id; null for none or another class.
    static RenderTexture* FindByInstanceID(int32_t instanceID);
    RenderTexture* GetNextLoaded() const { return m_NextLoaded; }

    // Render target activation.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, uint32_t flags = 0);
    static bool SetActiveMRT(int count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
        RenderTexture* const* textures, int mipLevel, int face, uint32_t flags);
    static bool ActivateSetup(const RenderTargetSetup& setup, RenderTexture* const* textures, uint32_t flags);
    static RenderTexture* GetActive(int index = 0);
    static void SetBackBufferActive() { SetActive(nullptr, 0, -1, 0); }

private:
    void LinkLoaded();
    void UnlinkLoaded();
    void ReportCreatedSetter(const char* message) const;

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    // The requested count; Create may use fewer samples and does not write the result back.
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = 0;
    // 0 means no depth buffer, 1 a 16 bit one, and 2 is counted as four bytes a pixel.
    int32_t m_DepthFormat = 2;
    int32_t m_Dimension = kDimension2D;
    int32_t m_SamplerCompareMode = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_SampleOnlyDepth = false;
    bool m_ProjectionFlip = true;
    // Decided by Create: true when the depth surface was made under m_DepthTextureID.
    bool m_DepthHasTexture = false;
    bool m_Reported3D = false;
    // Reserved in the constructor and freed in the destructor, so it stays the same across Release
    // and Create.
    int32_t m_DepthTextureID = 0;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    // Made when the multisampled colour surface has no id; this one-sample surface then carries
    // m_TextureID.
    RenderSurfaceBase* m_ResolvedColorSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    int32_t m_RegisteredMemorySize = 0;
    RenderTexture* m_PrevLoaded = nullptr;
    RenderTexture* m_NextLoaded = nullptr;
    bool m_Linked = false;

    static RenderTexture* s_FirstLoaded;
};

// Passes the settings by name in a fixed order, with Align after the three bools to pad before the
// next field. Dimension, volume depth, compare mode and sample-only depth are left out, so a new
// object that is loaded stays 2D with depth 1. Values read here are unchecked until OnAfterLoad.
template<class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 0);
    transfer.Transfer(m_Height, "m_Height", 0);
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing", 0);
    transfer.Transfer(m_DepthFormat, "m_DepthFormat", 0);
    transfer.Transfer(m_ColorFormat, "m_ColorFormat", 0);
    transfer.Transfer(m_MipMap, "m_MipMap", 0);
    transfer.Transfer(m_GenerateMips, "m_GenerateMips", 0);
    transfer.Transfer(m_SRGB, "m_SRGB", 0);
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
}

// Estimated bytes of one sample of a render texture's storage.
int EstimateRenderTextureMemorySize(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
    int dimension, bool mipMap);
