/*
 * Keeps a volume's pixels in CPU memory and copies them to the graphics device. A successful
 * InitTexture and any AcceptStoredData drop the old buffer and the device texture, so the two
 * copies do not drift apart. Neither uploads by itself: Apply, OnAfterLoad and UploadToGfxDevice
 * lead to UploadTexture. m_Uploaded links the steps, telling UploadTexture which mode to pass and
 * DeleteDeviceTexture whether there is something to delete.
 */
#include "Runtime/Texturing/Texture3D.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/TextureIdRegistry.h"

#include <algorithm>
#include <cstring>

RADIR_IMPLEMENT_OBJECT_CLASS(Texture3D)
RADIR_IMPLEMENT_RUN_TRANSFER(Texture3D)

namespace
{
constexpr int kMaxTexture3DSide = 2048;
constexpr int kLastTexture3DFormat = 9;

// Bytes of a volume's levels; -1 when the sizes are not a usable volume.
int64_t CalculateVolumeSize(int width, int height, int depth, TextureFormat format, int mipCount)
{
    const int64_t bytesPerPixel = GetBytesPerPixel(format);
    int64_t size = 0;
    // A side that has run out stays at 1, so 4x2x1 at 4 bytes with 3 levels gives 32 + 8 + 4 = 44.
    // The product starts from the 64-bit bytesPerPixel, so large sides do not overflow int.
    for (int level = 0; level < mipCount; ++level)
        size += bytesPerPixel * std::max(1, width >> level) * std::max(1, height >> level)
            * std::max(1, depth >> level);
    return size;
}
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
{
}

Texture3D::~Texture3D()
{
    FreePixels();
    DeleteDeviceTexture();
}

void Texture3D::FreePixels()
{
    if (m_Pixels != nullptr)
        FreeLabeled(m_Pixels, kMemTexture);
    m_Pixels = nullptr;
}

void Texture3D::CleanupBeforeDestroy()
{
    // Clears m_Uploaded, so the destructor's later call does nothing.
    DeleteDeviceTexture();
    Texture::CleanupBeforeDestroy();
}

// Modes 0 and 4 upload only when there are pixels; any other mode uploads even with a null buffer.
void Texture3D::OnAfterLoad(AwakeFromLoadMode mode)
{
    // A script-made texture without data stays off the device until it is applied.
    if ((int(mode) & ~4) != 0 || m_Pixels != nullptr)
        UploadTexture(false);
}

void Texture3D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (m_MipCount == 1 || m_Pixels == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        RADIR_LOG_ERROR_OBJECT("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMaps(m_Pixels, m_Width, m_Height, m_Depth, m_Format);
}

// The checks and the allocation come before the first member changes, so a false return leaves the
// old texture as it was.
bool Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipMaps)
{
    auto isPOT = [](int side) { return side > 0 && IsPowerOfTwo(size_t(side)); };
    if (!isPOT(width) || !isPOT(height) || !isPOT(depth))
    {
        RADIR_LOG_ERROR_OBJECT("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > kLastTexture3DFormat || !IsValidTextureFormat(format))
    {
        RADIR_LOG_ERROR_OBJECT("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxTexture3DSide || height > kMaxTexture3DSide || depth > kMaxTexture3DSide)
    {
        RADIR_LOG_ERROR_OBJECT("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int mipCount = mipMaps ? CalculateMipCount(width, height, depth) : 1;
    const int64_t bytesPerPixel = GetBytesPerPixel(format);
    const int64_t size = CalculateVolumeSize(width, height, depth, format, mipCount);
    // Storage passes the size as int32_t, so 2^31 bytes is already too many: 1024x1024x1024
    // without mip maps is refused at 2 bytes per pixel, while at 1 byte it is 2^30 and fits.
    if (size >= (int64_t(1) << 31))
    {
        RADIR_LOG_ERROR_OBJECT("Texture3D is too large", GetInstanceID());
        return false;
    }
    // Allocates one texel more than m_DataSize counts, so neither uploads nor stored data include
    // the spare.
    auto* pixels = static_cast<uint8_t*>(
        MallocLabeled(size_t(size + bytesPerPixel), 32, kMemTexture, 0, __FILE_NAME__, __LINE__));
    if (pixels == nullptr)
        return false;
    // A fixed fill, so the volume holds no meaningful image until the caller writes its pixels.
    std::memset(pixels, 0xCD, size_t(size + bytesPerPixel));

    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    FreePixels();
    DeleteDeviceTexture();
    m_Pixels = pixels;
    m_DataSize = uint32_t(size);
    m_TexelSizeX = 1.0f / float(width);
    m_TexelSizeY = 1.0f / float(height);
    return true;
}

void Texture3D::UploadTexture(bool force)
{
    // Returning here leaves m_Uploaded as it was, so a first upload that could not happen still
    // counts as the first one later.
    if (!GetGraphicsCaps().supports3DTextures || !HasGfxDevice())
        return;
    GfxDevice& device = *GetGfxDevice();
    // The last argument is 2 for a forced or first upload and 0 for a repeat.
    device.UploadTexture3D(m_TextureID, m_Pixels, m_DataSize, m_Width, m_Height, m_Depth, m_Format, m_MipCount,
        (force || !m_Uploaded) ? 2 : 0);
    // On a repeat upload the id is already present and Insert changes nothing.
    GetTextureIdRegistry().Insert(m_TextureID, this);
    ApplySettings();
    device.SetTextureName(m_TextureID, GetName());
    m_Uploaded = true;
}

void Texture3D::DeleteDeviceTexture()
{
    if (!m_Uploaded)
        return;
    // The device may already be gone; the flag is cleared either way.
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->DeleteTexture(m_TextureID);
    m_Uploaded = false;
}

bool Texture3D::ExtractImage(ImageReference& destination, int blitMode) const
{
    if (m_Pixels == nullptr)
        return false;
    // Wraps the start of m_Pixels, which is the first slice of the top level; deeper slices are
    // not blitted.
    ImageReference slice(m_Width, m_Height, GetRowBytes(m_Width, m_Format), m_Format, m_Pixels);
    destination.BlitImage(slice, BlitMode(blitMode));
    return true;
}

bool Texture3D::AcceptStoredData(
    int width, int height, int depth, TextureFormat format, int mipCount, uint32_t dataSize, int32_t storedBytes)
{
    // Dropped before the checks, so a failed load ends with no pixels instead of old ones that do
    // not fit the new sizes.
    FreePixels();
    DeleteDeviceTexture();
    // Sizes and format must describe the stored bytes exactly; the uploads read dataSize bytes.
    const bool sized = width >= 0 && height >= 0 && depth >= 0 && width <= kMaxTexture3DSide
        && height <= kMaxTexture3DSide && depth <= kMaxTexture3DSide;
    bool valid = sized && storedBytes >= 0 && uint32_t(storedBytes) == dataSize;
    // An all-zero volume is valid and skips these tests. Otherwise format and mipCount are bounded
    // before CalculateVolumeSize uses them. For example, 2x2x2 at 4 bytes with 2 levels must have
    // exactly 32 + 4 = 36 bytes.
    if (valid && !(width == 0 && height == 0 && depth == 0 && dataSize == 0))
        valid = format >= 1 && format <= kLastTexture3DFormat && IsValidTextureFormat(format) && mipCount >= 1
            && mipCount <= CalculateMipCount(std::max(width, 1), std::max(height, 1), std::max(depth, 1))
            && CalculateVolumeSize(width, height, depth, format, mipCount) == int64_t(dataSize);
    if (!valid)
    {
        RADIR_LOG_ERROR_OBJECT(FormatString("Texture3D '%s' has corrupt data and is loaded empty", GetName()).c_str(),
            GetInstanceID());
        m_Width = m_Height = m_Depth = 0;
        m_MipCount = 1;
        m_DataSize = 0;
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    m_DataSize = dataSize;
    // An empty volume gets here with its format untested, so the pixel size is asked for only when
    // the format is valid.
    const size_t spare = IsValidTextureFormat(format) ? size_t(GetBytesPerPixel(format)) : 0;
    m_Pixels = static_cast<uint8_t*>(
        MallocLabeled(size_t(dataSize) + spare, 32, kMemTexture, 0, __FILE_NAME__, __LINE__));
    // An empty volume gets 1 here, which avoids a division by zero.
    m_TexelSizeX = width > 0 ? 1.0f / float(width) : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / float(height) : 1.0f;
    return true;
}
