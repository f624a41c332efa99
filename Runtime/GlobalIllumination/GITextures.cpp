/*
 * Builds the textures that GI results are written to. Both creators make a bare engine object,
 * give it RGBA32 storage, set its encoding, then clear the pixels and upload them, so a texture
 * never reaches the caller with undefined contents. A failure at any stage returns null and leaves
 * no half-made object behind.
 */
#include "Runtime/GlobalIllumination/GITextures.h"

#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cstring>
#include <new>

namespace
{
constexpr int kGITextureHideFlags = 61;
constexpr int kUsageModeRGBM = 2;
constexpr int kColorSpaceGamma = 1;
constexpr int kColorSpaceLinear = 0;

// Made from code as a new object, hidden and never saved.
template<class T> T* MakeGITextureObject()
{
    void* memory = MallocLabeled(sizeof(T), alignof(T), kMemBaseObject, 0, __FILE_NAME__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    T* texture = new (memory) T(kMemBaseObject, kCreateObjectDefault);
    // The object has its instance id before the load callback runs, and from here on it is taken
    // down with DestroyObjectNow rather than by freeing its memory.
    Object::AssignNewInstanceID(texture);
    texture->Reset();
    texture->OnAfterLoad(kAwakeNewObject);
    texture->SetHideFlags(kGITextureHideFlags);
    return texture;
}

void ZeroFillAndUpload(Texture2D& texture)
{
    // The pixel data is made unique first, so the clear below writes only to this texture's own
    // copy.
    texture.MakeTextureDataUnique();
    if (SharedTextureData* data = texture.GetTextureData())
        std::memset(data->GetPixels(), 0, data->GetPixelBytes());
    texture.UploadTexture(false);
}

bool IsPointFiltered(int32_t type)
{
    // Irradiance, directionality and any value outside the enumeration keep the filter mode the
    // texture was created with.
    return type == kGITextureTypeNone || type == kGITextureTypeAlbedo || type == kGITextureTypeEmissive
        || type == kGITextureTypeInputLighting;
}
} // namespace

Texture2D* CreateGITexture2D(int32_t width, int32_t height, int32_t type, const char* name)
{
    Texture2D* texture = MakeGITextureObject<Texture2D>();
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr))
    {
        DestroyObjectNow(texture);
        return nullptr;
    }
    texture->SetName(name);
    // Emissive and irradiance take the RGBM encoding, and usage mode and colour space must change
    // together. Both are set before the upload.
    const bool rgbm = type == kGITextureTypeEmissive || type == kGITextureTypeIrradiance;
    texture->SetUsageMode(rgbm ? kUsageModeRGBM : 0);
    texture->SetStoredColorSpace(rgbm ? kColorSpaceGamma : kColorSpaceLinear);
    ZeroFillAndUpload(*texture);
    if (IsPointFiltered(type))
        texture->SetFilterMode(0);
    return texture;
}

Cubemap* CreateGICubemap(int32_t size, bool mipmaps)
{
    Cubemap* cubemap = MakeGITextureObject<Cubemap>();
    if (cubemap == nullptr)
        return nullptr;
    // The cubemap is square by construction: one size serves as width and height, with 6 images
    // for the faces.
    if (!cubemap->InitTexture(size, size, kTexFormatRGBA32, mipmaps ? Texture2D::kMipMapFlag : 0, 6, -1, nullptr))
    {
        DestroyObjectNow(cubemap);
        return nullptr;
    }
    cubemap->SetFilterMode(2);
    cubemap->SetName("Radir GI cubemap");
    cubemap->SetUsageMode(kUsageModeRGBM);
    cubemap->SetStoredColorSpace(kColorSpaceGamma);
    ZeroFillAndUpload(*cubemap);
    return cubemap;
}
