/*
 * Owns a 2D texture's pixels as reference-counted data and keeps up to two device textures in step
 * with them: one to sample and one holding the unscaled image when the device needs other
 * dimensions. Pixels arrive through InitTexture or, for stored textures, AcceptStoredData; both
 * check sizes before anything is allocated. UploadTexture then prepares the data for the device,
 * sends it and drops the pixels if the texture is not readable. The uploaded flags and
 * m_DataDiscarded record what the device holds and whether the texture takes part in a later
 * unload or upload. Code that writes pixels must first call MakeTextureDataUnique, since the data
 * may be shared.
 */
#include "Runtime/Texturing/Texture2D.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/TextureIdRegistry.h"
#include "Runtime/Texturing/Texture2DTransfer.h"
#include "Runtime/Texturing/TextureLevelCopy.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"

#include <algorithm>
#include <cstdint>

RADIR_IMPLEMENT_OBJECT_CLASS(Texture2D)
RADIR_IMPLEMENT_RUN_TRANSFER(Texture2D)

namespace
{
constexpr int kMaxTexture2DSide = 16384;

// Gives the smallest power of two not below the value: 100 gives 128, 128 stays, and 0 gives 1.
// Creation and loading cap sides at 16384, far below where the shift would overflow.
int32_t NextPowerOfTwoSide(int32_t value)
{
    int32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}
} // namespace

// Gives the side length the device will use for a side of the data. A side of 100 in an
// uncompressed format with mip maps becomes 128 unless npotSupport is 2; without mip maps it stays
// 100 as soon as npotSupport is above 0.
int32_t GetGLTextureSize(int32_t size, bool hasMipMap, TextureFormat format)
{
    const int32_t block = GetTextureFormatBlockSize(format);
    // Rounds up to whole blocks first: with a block size of 4, a side of 5 becomes 8.
    if (block > 1)
        size = (size + block - 1) / block * block;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (IsCompressedTextureFormat(format) && caps.npotSupport <= 1 && caps.npotMipmapFlag)
        size = NextPowerOfTwoSide(size);
    if ((hasMipMap && caps.npotSupport != 2) || (!hasMipMap && caps.npotSupport <= 0))
        size = NextPowerOfTwoSide(size);
    return size;
}

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
{
    // This second id is for the unscaled copy. It is reserved at construction, though an upload
    // uses it only when the device size differs from the data size.
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        m_UnscaledTextureID = device->CreateTextureID();
}

Texture2D::~Texture2D()
{
    // After CleanupBeforeDestroy the uploaded flags are already false, so this releases the pixels
    // without deleting a device texture a second time.
    ReleaseData();
}

void Texture2D::CleanupBeforeDestroy()
{
    // The device textures must go while their ids are still valid; the base class gives back the
    // main id at the end.
    DeleteDeviceTextures();
    GetTextureIdRegistry().Erase(m_UnscaledTextureID);
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        device->FreeTextureID(m_UnscaledTextureID);
    m_UnscaledTextureID = 0;
    Texture::CleanupBeforeDestroy();
}

void Texture2D::OnAfterLoad(AwakeFromLoadMode mode)
{
    // A load mode with this bit set leaves the upload out altogether.
    if ((int(mode) & 0x20) != 0)
        return;
    if (IsStreamed())
        FinishAsyncUpload();
    else if (m_TexData != nullptr)
        UploadTexture(false);
}

void Texture2D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

TextureFormat Texture2D::GetTextureFormat() const
{
    if (m_TexData != nullptr)
        return m_TexData->GetFormat();
    // Without pixels the format last stored is reported, and -1 means that none has been set yet.
    return m_StoredFormat == -1 ? kTexFormatARGB32 : m_StoredFormat;
}

int Texture2D::GetImageCount() const
{
    return m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
}

bool Texture2D::IsNPOTSizeSupported() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotSupport == 0)
        return false;
    // Compressed formats can be ruled out even where the device takes other such sizes, matching
    // the rounding in GetGLTextureSize.
    if (caps.npotSupport == 1 && caps.npotMipmapFlag && IsCompressedTextureFormat(GetTextureFormat()))
        return false;
    return HasMipMap() ? caps.npotSupport == 2 : true;
}

// Reads the data size and, through HasMipMap, the mip count, so it must run after those are set.
// Init and AcceptStoredData therefore call it last.
void Texture2D::UpdatePOTState()
{
    m_PowerOfTwo = IsPowerOfTwo(size_t(m_DataWidth)) && IsPowerOfTwo(size_t(m_DataHeight));
    // Restricted NPOT support samples such textures only with clamping.
    if (!m_PowerOfTwo && !HasMipMap() && GetGraphicsCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = 1;
}

bool Texture2D::InitTexture(
    int width, int height, TextureFormat format, int flags, int imageCount, int mipCount, void* nativeTexture)
{
    // The unsigned casts reject negative sides in the same test: -4 becomes 4294967292, far above
    // the limit.
    if (uint32_t(width) > kMaxTexture2DSide || uint32_t(height) > kMaxTexture2DSide)
    {
        RADIR_LOG_ERROR_OBJECT("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        RADIR_LOG_ERROR_OBJECT("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipMaps = (flags & kMipMapFlag) != 0;
    int64_t imageSize = mipMaps ? CalculateFullMipChainSize(width, height, format)
                                : CalculateImageSize(width, height, format);
    // The count follows the device size, not the data size: a 100 x 60 image rounded to 128 x 64
    // has 8 levels. Without the mip-map flag, -1 passes through and Init settles on 1.
    if (mipCount == -1 && mipMaps)
        mipCount = CalculateMipCount(
            GetGLTextureSize(width, true, format), GetGLTextureSize(height, true, format), 1);
    // Sizes that do not fit 32 bits fail quietly; the image routines answer 0 for them.
    const int64_t total = int64_t(imageCount) * imageSize + GetTextureDataPaddingBytes(format);
    // The 64-bit total catches images that fit singly but not together: six 16384 x 16384 RGBA32
    // images need 6442450944 bytes. An image size of 0 is an error only if both sides are above 0,
    // so an empty texture can still be created.
    if (imageCount < 0 || total > INT32_MAX || (imageSize == 0 && width > 0 && height > 0))
        return false;
    if (nativeTexture != nullptr)
    {
        if (HasGfxDevice())
            GetGfxDevice()->RegisterNativeTexture(m_TextureID, nativeTexture);
        // The flag tells Init to allocate no pixels, as they live in the given device texture.
        flags |= kNativeTextureFlag;
    }
    Init(width, height, format, int(imageSize), flags, imageCount, mipCount);
    return true;
}

// Relies on InitTexture having checked the arguments. The old data is released first, and the
// sizes are set before the steps that derive from them.
void Texture2D::Init(int width, int height, TextureFormat format, int imageSize, int flags, int imageCount, int mipCount)
{
    // With the keep flag only the pixels go. The device textures and their uploaded flags stay, so
    // the next upload counts as an update.
    if ((flags & kKeepDeviceTexturesFlag) != 0)
        ReleaseTextureData();
    else
        ReleaseData();
    m_CreationFlags = flags;
    m_Dimension = 2;
    m_DataWidth = width;
    m_DataHeight = height;
    m_StoredFormat = format;
    const bool mipMaps = (flags & kMipMapFlag) != 0;
    m_GLWidth = GetGLTextureSize(width, mipMaps, format);
    m_GLHeight = GetGLTextureSize(height, mipMaps, format);
    m_MipCount = 1;
    // A count outside the range the device size allows falls back to a single level. For 8 x 4 the
    // range is 1 to 4.
    if (mipCount >= 1 && mipCount <= CalculateMipCount(m_GLWidth, m_GLHeight, 1))
        m_MipCount = mipCount;
    if ((flags & kNativeTextureFlag) == 0)
    {
        const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
        m_TexData = SharedTextureData::Create(label, width, height, format, imageSize, imageCount, m_MipCount,
            (flags & kNoFillFlag) != 0 ? 256 : 257);
    }
    m_TexelSizeX = 1.0f / float(m_GLWidth);
    m_TexelSizeY = 1.0f / float(m_GLHeight);
    UpdatePOTState();
}

// Gives the texture its own pixels before they are written. Uploads can share the data with the
// device, so a write in place could change pixels that are still being read. Pointers fetched
// before this call may belong to the old data.
void Texture2D::MakeTextureDataUnique()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    SharedTextureData* copy = m_TexData->Clone();
    // The shared data is let go only after the clone is made, since the clone is read from it.
    m_TexData->Release();
    m_TexData = copy;
}

// Tells whether the stored pixels can be sent as they are. With a block size of 4, a width of 6
// fails because 6 % 4 is 2, and the texture goes through copies instead.
bool Texture2D::IsDirectUpload() const
{
    const int block = GetTextureFormatBlockSize(GetTextureFormat());
    return m_DataWidth % block == 0 && m_DataHeight % block == 0 && (m_PowerOfTwo || IsNPOTSizeSupported());
}

// Sizes the buffer for the format passed in and not the texture's own, because a compressed
// texture gets an uncompressed copy, which needs no rounding to blocks.
SharedTextureData* Texture2D::CreateUploadData(TextureFormat format) const
{
    const int width = GetGLTextureSize(m_DataWidth, HasMipMap(), format);
    const int height = GetGLTextureSize(m_DataHeight, HasMipMap(), format);
    const int mipCount = HasMipMap() ? CalculateMipCount(width, height, 1) : 1;
    const int imageSize
        = HasMipMap() ? CalculateFullMipChainSize(width, height, format) : CalculateImageSize(width, height, format);
    return SharedTextureData::Create(kMemTexture, width, height, format, imageSize, GetImageCount(), mipCount, 257);
}

// Returns two data objects, and the caller owns one reference to each and must give both back.
// They may be the same object.
void Texture2D::PrepareUploadData(SharedTextureData*& main, SharedTextureData*& unscaled)
{
    if (m_Dimension == 1)
        m_Dimension = 2;
    if (IsDirectUpload())
    {
        main = m_TexData;
        unscaled = m_TexData;
        // Two references for the two results, on top of the one m_TexData holds.
        m_TexData->AddRef();
        m_TexData->AddRef();
        m_TexelSizeX = 1.0f / float(m_DataWidth);
        m_TexelSizeY = 1.0f / float(m_DataHeight);
        return;
    }
    // Only devices with restricted sizes get here: a scaled power-of-two copy to sample, and the
    // image unscaled in the corner of one for exact-pixel use.
    const TextureFormat format = m_TexData->GetFormat();
    const bool keepUnscaledOnly = m_UsageMode == 6;
    main = nullptr;
    // The sampled copy has to be rescaled, which is done on plain texels and not on compressed
    // blocks, so compressed formats are turned into RGBA32 here.
    if (!keepUnscaledOnly)
        main = CreateUploadData(IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format);
    unscaled = CreateUploadData(format);
    for (int image = 0; image < m_TexData->GetImageCount(); ++image)
    {
        for (int level = 0; level < m_TexData->GetMipCount(); ++level)
        {
            // A copy has its own level count, derived from its own size, so levels it lacks are
            // left out.
            if (main != nullptr && level < main->GetMipCount())
                CopyLevelFromData(*m_TexData, *main, image, level, false, true);
            if (level < unscaled->GetMipCount())
                CopyLevelFromData(*m_TexData, *unscaled, image, level, true, false);
        }
    }
    if (keepUnscaledOnly)
    {
        // In this mode no scaled copy was made: the unscaled copy becomes the main texture and
        // takes its reference along. The source data fills the second slot and gets a reference so
        // that the caller can release both alike.
        main = unscaled;
        unscaled = m_TexData;
        m_TexData->AddRef();
    }
}

void Texture2D::UploadTexture(bool forceFull)
{
    if (m_TexData == nullptr)
    {
        RADIR_LOG_ERROR_OBJECT("No texture data available to upload", GetInstanceID());
        return;
    }
    // An empty texture or a missing device is no error, so nothing is logged. Returning before
    // PrepareUploadData means there are no references to give back.
    if (m_DataWidth == 0 || m_DataHeight == 0 || !HasGfxDevice())
        return;

    SharedTextureData* main = nullptr;
    SharedTextureData* unscaled = nullptr;
    PrepareUploadData(main, unscaled);
    // The main data may have another size than the one worked out at creation. The update must
    // come before the mip count below, which is taken from the device size.
    if (m_UsageMode == 6)
    {
        m_GLWidth = main->GetWidth();
        m_GLHeight = main->GetHeight();
        m_TexelSizeX = 1.0f / float(m_GLWidth);
        m_TexelSizeY = 1.0f / float(m_GLHeight);
    }

    GfxDevice& device = *GetGfxDevice();
    const int colorSpace = GetActiveTextureColorSpace();
    const int mipCount = HasMipMap() ? CalculateMipCount(m_GLWidth, m_GLHeight, 1) : 1;
    const uint32_t creationFlag = (m_CreationFlags & kUploadFlag4) != 0 ? kUploadFlagCreation8 : 0;
    // The first upload, or a forced one, uses the flags for a new texture, and later ones those
    // for an update. This must be read before m_Uploaded is set below.
    uint32_t flags = ((forceFull || !m_Uploaded) ? kUploadFlagsNew : kUploadFlagsUpdate) | creationFlag;
    if (m_IsReadable)
        flags |= kUploadFlagReadable;

    // The device reads the data by reference: on the direct path the texture's own pixels.
    auto upload = [&](int32_t id, SharedTextureData& data, uint32_t uploadFlags) {
        const size_t dataSize = size_t(data.GetImageSize()) * size_t(data.GetImageCount());
        // The smaller of the two mip counts is passed, so the device is not told of levels the
        // data does not contain.
        UploadTextureToDevice(id, data.GetPixels(), dataSize, data.GetWidth(), data.GetHeight(),
            std::min(mipCount, data.GetMipCount()), data.GetFormat(), uploadFlags, m_UsageMode, colorSpace,
            GetTextureQualityLimit(), device);
        GetTextureIdRegistry().Insert(id, this);
        m_TextureSettings.Apply(id, m_Dimension, data.GetMipCount() > 1, colorSpace, GetSamplerCompareMode());
    };
    upload(m_TextureID, *main, flags);
    m_Uploaded = true;
    // This reference is given back through the device and not by a direct Release, because the
    // device may still be reading the pixels.
    device.ReleaseSharedTextureData(main);

    // The second texture is needed only when the sizes differ. With npotSupport 0, a 100 x 60
    // image is sampled from a 128 x 64 texture, and the second one holds the 100 x 60 pixels in a
    // corner.
    if ((m_DataWidth != m_GLWidth || m_DataHeight != m_GLHeight) && m_UsageMode != 6)
    {
        const uint32_t unscaledFlags = ((forceFull || !m_UnscaledUploaded) ? kUploadFlagsNew : kUploadFlagsUpdate)
            | creationFlag;
        m_UnscaledUploaded = true;
        upload(m_UnscaledTextureID, *unscaled, unscaledFlags);
        device.ReleaseSharedTextureData(unscaled);
    }
    else
    {
        // This data was not sent to the device under the second id, so its reference can be
        // dropped directly.
        unscaled->Release();
    }
    device.SetTextureName(m_TextureID, GetName());
    // Comes last, as both uploads above need the pixels. On the direct path the device's own
    // reference keeps them alive until it is done.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Must be set before UploadTexture, which reads the flag at its end and then releases the
        // pixels. The second flag makes later unloads, unless forced, and uploads leave this
        // texture alone.
        m_IsReadable = false;
        m_DataDiscarded = true;
    }
    const TextureFormat format = GetTextureFormat();
    // Lower levels are rebuilt before the upload, so the device gets levels that match the top
    // one. Compressed and ASTC formats keep the levels they have.
    if (!IsCompressedTextureFormat(format) && !IsASTCFormat(format) && updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::RebuildMipMap()
{
    if (!HasMipMap() || m_TexData == nullptr)
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        RADIR_LOG_ERROR_OBJECT("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The levels are written in place, so the data must be unshared first, and the level pointers
    // are fetched only afterwards.
    MakeTextureDataUnique();
    for (int image = 0; image < m_TexData->GetImageCount(); ++image)
        if (uint8_t* data = m_TexData->GetLevelData(image, 0))
            CreateMipMaps(data, m_TexData->GetWidth(), m_TexData->GetHeight(), 1, m_TexData->GetFormat());
}

void Texture2D::ApplySettings()
{
    const int colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(m_TextureID, m_Dimension, HasMipMap(), colorSpace, GetSamplerCompareMode());
    // The unscaled texture gets the settings only once it exists on the device; its first upload
    // applies them itself.
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(
            m_UnscaledTextureID, m_Dimension, HasMipMap(), colorSpace, GetSamplerCompareMode());
}

void Texture2D::DeleteDeviceTextures()
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (m_Uploaded && device != nullptr)
        device->DeleteTexture(m_TextureID);
    // Cleared even when there is no device, so the next upload is treated as a new texture and not
    // as an update.
    m_Uploaded = false;
    if (m_UnscaledUploaded && device != nullptr)
        device->DeleteTexture(m_UnscaledTextureID);
    m_UnscaledUploaded = false;
}

void Texture2D::ReleaseTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->Release();
    // Setting null makes a second call harmless. The data itself lives on while others hold
    // references to it.
    m_TexData = nullptr;
}

void Texture2D::ReleaseData()
{
    ReleaseTextureData();
    DeleteDeviceTextures();
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    // Pixels given up through Apply cannot be sent again, so the device's copy is kept unless the
    // caller forces it out.
    if (m_DataDiscarded && !forceUnloadAll)
        return;
    DeleteDeviceTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_DataDiscarded)
        return;
    // A readable texture without pixels also takes this path, and UploadTexture then logs that
    // there is nothing to upload.
    if (m_TexData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The pixels left the CPU after the last upload: a stored texture reads itself again, which
    // uploads it; settings changed since loading stay.
    if (!IsPersistent())
        return;
    const GLTextureSettings settings = m_TextureSettings;
    GetPersistentManager()->ReloadObjectFromFile(this);
    m_TextureSettings = settings;
    ApplySettings();
}

// Checks the stored header fields against each other before any buffer is made. Returns false
// after logging an error and leaving the texture empty, so a caller must not go on to read pixels
// in that case.
bool Texture2D::AcceptStoredData(int width, int height, TextureFormat format, int imageSize, int mipCount,
    int imageCount, int storedBytes, bool allocate)
{
    // What a texture stored without data writes (a non-readable one after upload).
    const bool empty = width == 0 && height == 0 && imageCount == 0 && storedBytes == 0;
    // Stored fields are checked as creation checks its arguments, so no size read from a file
    // can make a buffer that the pixel and upload code would read past.
    bool valid = empty;
    // A zero side counts as 1 for the level limit, so such a texture may have the levels of its
    // other side. An 8 x 4 texture may have at most 4 levels.
    if (!empty && uint32_t(width) <= kMaxTexture2DSide && uint32_t(height) <= kMaxTexture2DSide
        && IsValidTextureFormat(format) && imageCount >= 0 && mipCount >= 1
        && mipCount <= CalculateMipCount(std::max(width, 1), std::max(height, 1), 1))
    {
        const int64_t chainSize = CalculateMipChainSize(width, height, format, mipCount);
        const int64_t total = int64_t(imageSize) * imageCount + GetTextureDataPaddingBytes(format);
        // For 8 x 4 RGBA32 with one level and one image, the chain size, image size and stored
        // byte count must all be 128. A stored byte count of 0 is accepted too, but the other
        // sizes must still agree. The products are 64-bit, so large stored values cannot wrap into
        // a match.
        valid = (chainSize == imageSize && (chainSize > 0 || width == 0 || height == 0) && total <= INT32_MAX
            && (storedBytes == 0 || int64_t(storedBytes) == int64_t(imageSize) * imageCount));
    }
    // The previous pixels and device textures go in either case, so a failed load does not leave
    // the old image behind.
    ReleaseData();
    if (!valid)
    {
        RADIR_LOG_ERROR_OBJECT(FormatString("Texture '%s' has corrupt data and is loaded empty", GetName()).c_str(),
            GetInstanceID());
        m_DataWidth = m_DataHeight = m_GLWidth = m_GLHeight = 0;
        m_MipCount = 1;
        return false;
    }
    m_DataWidth = width;
    m_DataHeight = height;
    m_StoredFormat = format;
    m_GLWidth = GetGLTextureSize(width, mipCount > 1, format);
    m_GLHeight = GetGLTextureSize(height, mipCount > 1, format);
    m_MipCount = mipCount;
    // The empty case leaves m_TexData null, which OnAfterLoad takes as nothing to upload.
    if (!empty)
    {
        const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
        m_TexData = SharedTextureData::Create(
            label, width, height, format, imageSize, imageCount, mipCount, allocate ? 257 : 1);
    }
    // An empty texture has a device size of 0, so 1 stands in to avoid a division by zero.
    m_TexelSizeX = m_GLWidth > 0 ? 1.0f / float(m_GLWidth) : 1.0f;
    m_TexelSizeY = m_GLHeight > 0 ? 1.0f / float(m_GLHeight) : 1.0f;
    UpdatePOTState();
    return true;
}

// Turns pixels stored in the other byte order into this machine's order, in place, for all images
// at once. m_TexData must exist and already hold the bytes that were read; a second call would
// undo the first.
void Texture2D::SwapTextureDataBytes()
{
    const TextureFormat format = m_TexData->GetFormat();
    uint8_t* bytes = m_TexData->GetPixels();
    const size_t count = size_t(m_TexData->GetImageSize()) * size_t(m_TexData->GetImageCount());
    // These formats pack a texel into 16 bits, so bytes 12 34 become 34 12. Float texels are
    // swapped per 4-byte channel below, and other formats are left as they were read.
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
        for (size_t i = 0; i + 1 < count; i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    else if (format == kTexFormatARGBFloat)
        for (size_t i = 0; i + 3 < count; i += 4)
        {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
}
