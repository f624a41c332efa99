#pragma once

#include "Runtime/Image/TextureFormat.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Texturing/GLTextureSettings.h"

#include <cstddef>
#include <cstdint>

class GfxDevice;
class ImageReference;
class SharedTextureData;

// Base of every texture: sampler settings, the device id, usage mode and stored colour space.
// Main thread, except construction (the id counter is atomic).
class Texture : public NamedObject
{
    RADIR_OBJECT_CLASS(Texture, NamedObject, 27)

public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    RADIR_DECLARE_RUN_TRANSFER
    // The texture fields are the subclasses' to store: only the name is here.
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void CleanupBeforeDestroy() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override;
    bool IgnoreInReferenceCollection() const override { return true; }

    virtual int GetDimension() const = 0;
    virtual int GetSamplerCompareMode() const { return 2; }
    virtual int32_t GetUnscaledTextureID() const { return m_TextureID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNPOTSizeSupported() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const { return m_MipCount > 1; }
    virtual int GetMipmapCount() const { return m_MipCount; }
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;
    virtual bool ExtractImage(ImageReference& destination, int blitMode) const = 0;

    int32_t GetTextureID() const { return m_TextureID; }
    // The device's own handle of the texture; null without a device.
    void* GetNativeTexturePtr() const;
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    int GetUsageMode() const { return m_UsageMode; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    // The stored colour space when rendering is linear, else 0: what uploads and samplers get.
    int GetActiveTextureColorSpace() const;
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }

    // Each applies the settings only when the value changes.
    void SetFilterMode(int mode);
    void SetAnisoLevel(int level);
    void SetWrapMode(int mode);
    void SetUsageMode(int mode);
    void SetStoredColorSpace(int space);
    void SetStoredColorSpaceNoDirty(int space) { m_ColorSpace = space; }

    // Quality-level state shared by every texture. Limits out of 1..16 are logged and kept.
    static void SetGlobalAnisoLimits(int32_t minAniso, int32_t maxAniso);
    static void GetGlobalAnisoLimits(int32_t& minAniso, int32_t& maxAniso);
    static void SetAnisotropicFilteringMode(int mode, bool force);
    static void SetTextureQualityLimit(int limit, bool reloadTextures);
    static int GetTextureQualityLimit();
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);
    // The procedural materials' reload after the ordinary textures; their library installs it.
    using ProceduralReloadFunction = void (*)(bool unload, bool reload);
    static void SetProceduralReload(ProceduralReloadFunction reload);
    // Sprites' UVs follow their textures' device sizes: the layer that owns sprites marks them
    // for a refresh after every reload.
    using SpriteRefreshFunction = void (*)();
    static void SetSpriteRefresh(SpriteRefreshFunction refresh);

protected:
    GLTextureSettings m_TextureSettings;
    int32_t m_TextureID = 0;
    SharedTextureData* m_TexData = nullptr;
    int32_t m_UsageMode = 0;
    int32_t m_ColorSpace = 0;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    int32_t m_MipCount = 1;
};

// Hands one 2D mip chain to the device, skipping the quality limit's top levels (never below
// 8 pixels) and levels the device is too small for; a texture too large even at its last level
// becomes one mid-grey-blue texel.
bool UploadTextureToDevice(int32_t textureID, const uint8_t* data, size_t dataSize, int width, int height,
    int mipCount, int format, uint32_t uploadFlags, int usageMode, int colorSpace, int qualityLimit,
    GfxDevice& device);
