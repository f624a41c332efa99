/*
 * Implements a cube texture as a Texture2D whose data holds six square faces of one size.
 * InitTexture enforces that shape, and the upload and mipmap paths check the parts they depend on
 * again before touching pixels. UploadTexture passes the faces to the device as one block,
 * registers the texture id and then lets the pixels go if the texture is not readable;
 * FillAsyncUploadDescription describes streamed data instead.
 */
#include "Runtime/Texturing/Cubemap.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Device/AsyncUploadRequest.h"
#include "Runtime/Texturing/Texture2DTransfer.h"
#include "Runtime/Texturing/TextureIdRegistry.h"

RADIR_IMPLEMENT_OBJECT_CLASS(Cubemap)
RADIR_IMPLEMENT_RUN_TRANSFER(Cubemap)

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode)
    : Texture2D(label, mode)
    , m_SourceTextures(kMemTexture)
{
    m_SourceTextures.resize_initialized(6);
}

Cubemap::~Cubemap() = default;

bool Cubemap::InitTexture(
    int width, int height, TextureFormat format, int flags, int imageCount, int mipCount, void* nativeTexture)
{
    (void)imageCount;
    // The sign tests come first, because a negative size cast to size_t would turn into a huge
    // positive number.
    if (width <= 0 || height <= 0 || !IsPowerOfTwo(size_t(width)) || !IsPowerOfTwo(size_t(height)))
    {
        RADIR_LOG_ERROR_OBJECT("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        RADIR_LOG_ERROR_OBJECT("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    // The caller's image count is ignored in favour of six.
    return Texture2D::InitTexture(width, width, format, flags, 6, mipCount, nativeTexture);
}

void Cubemap::FillAsyncUploadDescription(AsyncUploadRequest& request)
{
    request.imageSize = m_StreamImageSize;
    request.imageCount = m_StreamImageCount;
    request.width = GetGLWidth();
    request.height = GetGLHeight();
    request.faceDataSize = m_StreamImageSize;
    request.faceSize = GetGLWidth();
    m_TextureSettings.m_WrapMode = 1;
    // Six faces of one size are what the device reads; the queue refuses any other dimension.
    if (GetGLWidth() != GetGLHeight() || m_StreamImageCount != 6)
    {
        RADIR_LOG_ERROR("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        // Clears only the four-bit dimension field and keeps the other flags. The function has no
        // result, so this is how the failure reaches the queue.
        request.flags &= ~(15u << kAsyncUploadDimensionShift);
    }
}

void Cubemap::UploadTexture(bool forceFull)
{
    if (m_TexData == nullptr)
    {
        RADIR_LOG_ERROR_OBJECT("No texture data available to upload", GetInstanceID());
        return;
    }
    // Six faces of one size are what the device reads; anything else would read past the data.
    if (GetGLWidth() != GetGLHeight() || m_TexData->GetImageCount() != 6)
    {
        RADIR_LOG_ERROR("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        return;
    }
    if (!HasGfxDevice())
        return;
    MakeTextureDataUnique();
    SharedTextureData* data = m_TexData;
    // This extra reference covers the device's use of the pixels and is given up through
    // ReleaseSharedTextureData, separately from the texture's own reference.
    data->AddRef();
    GfxDevice& device = *GetGfxDevice();
    // A first upload uses 3 even if the caller did not force it.
    const uint32_t flags = (forceFull || !m_Uploaded) ? 3 : 1;
    // The size is widened before the multiplication, because six faces can exceed an int: at
    // 16384x16384 RGBA32 they take about 6.4 billion bytes.
    device.UploadTextureCube(m_TextureID, data->GetPixels(), size_t(data->GetImageSize()) * 6,
        size_t(data->GetImageSize()), GetGLWidth(), data->GetFormat(), data->GetMipCount(), flags,
        GetActiveTextureColorSpace());
    device.ReleaseSharedTextureData(data);
    GetTextureIdRegistry().Insert(m_TextureID, this);
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    m_Uploaded = true;
    device.SetTextureName(m_TextureID, GetName());
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        RADIR_LOG_ERROR_OBJECT("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr || m_TexData->GetImageCount() != 6)
    {
        RADIR_LOG_ERROR_OBJECT("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // The mip levels are written in place, so the data must not be shared with another holder at
    // this point.
    MakeTextureDataUnique();
    // Each face has its own mip chain, built from its level 0; a face without data is skipped. The
    // width is passed twice because faces are square.
    for (int face = 0; face < 6; ++face)
        if (uint8_t* data = m_TexData->GetLevelData(face, 0))
            CreateMipMaps(data, m_TexData->GetWidth(), m_TexData->GetWidth(), 1, m_TexData->GetFormat());
}
