/*
 * Streams a texture's pixels from a region of a file to the device through an asynchronous
 * request, not through the texture's own CPU data. AcceptStreamedData checks the region and
 * records its sizes, and a non-zero image size is what switches the other steps on.
 * StartAsyncUpload then fills and submits one request, normally from the loading thread through
 * OnAfterLoadThreaded. FinishAsyncUpload, on the main thread, registers the ids, syncs with the
 * device and forgets the request. The stored request pointer and counter link the two threads'
 * steps.
 */
#include "Runtime/Texturing/Texture2D.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Texturing/TextureIdRegistry.h"

#include <algorithm>

void Texture2D::AcceptStreamedData(int imageSize, int imageCount)
{
    // Cleared first, so every early return below leaves IsStreamed false.
    m_StreamImageSize = 0;
    m_StreamImageCount = 0;
    if (m_StreamData.path.empty())
        return;
    // A texture whose stored fields were refused has logged already and stays empty.
    if (m_DataWidth == 0 || m_DataHeight == 0)
        return;
    // Multiplied in 64 bits so that huge stored sizes cannot wrap round to a matching value. Six
    // images of 4096 bytes need a region of exactly 24576. The region must also end within
    // INT32_MAX, because the request carries its offset as an int32_t.
    const int64_t bytes = int64_t(imageSize) * int64_t(imageCount);
    if (imageSize <= 0 || imageCount <= 0 || bytes != int64_t(m_StreamData.size)
        || uint64_t(m_StreamData.offset) + m_StreamData.size > uint64_t(INT32_MAX))
    {
        RADIR_LOG_ERROR_OBJECT(FormatString("Texture '%s' has corrupt data and is loaded empty", GetName()).c_str(),
            GetInstanceID());
        ReleaseData();
        m_DataWidth = m_DataHeight = m_GLWidth = m_GLHeight = 0;
        return;
    }
    m_StreamImageSize = imageSize;
    m_StreamImageCount = imageCount;
}

bool Texture2D::StartAsyncUpload(AsyncUploadRequest*& request, uint32_t& counter)
{
    // On false the two output parameters are left as the caller set them.
    if (!IsStreamed() || m_TextureID == 0 || GetAsyncUploadManager() == nullptr)
        return false;
    // Started already (by the loading thread's after-load, then asked by the loader): the same
    // request, finished or not, until the main thread's after-load takes it.
    if (m_AsyncRequest != nullptr)
    {
        request = m_AsyncRequest;
        counter = m_AsyncCounter;
        return true;
    }
    AsyncUploadRequest& fill = *AcquireAsyncUploadRequest();
    // Must read m_Uploaded before it is set below. A first upload with kUploadFlag4 gives 3 | 4 =
    // 7; a derived class never gets the 4, since the class id has to be Texture2D's own.
    fill.uploadFlags = (m_Uploaded ? kUploadFlagsUpdate : kUploadFlagsNew)
        | ((m_CreationFlags & kUploadFlag4) != 0 && GetClassID() == kClassID ? kUploadFlagCreation8 : 0);
    fill.filePath = m_StreamData.path;
    fill.fileOffset = int32_t(m_StreamData.offset);
    fill.name = GetName();
    fill.width = m_DataWidth;
    fill.height = m_DataHeight;
    fill.format = GetTextureFormat();
    // The mip count fills the low eight bits, and the clamp keeps it from spilling into the fields
    // packed above.
    fill.flags = uint32_t(std::clamp(m_MipCount, 1, 255)) | (uint32_t(m_UsageMode & 15) << kAsyncUploadUsageShift)
        | (uint32_t(GetActiveTextureColorSpace() & 3) << kAsyncUploadColorSpaceShift)
        | (uint32_t(GetDimension() == 1 ? 2 : GetDimension()) << kAsyncUploadDimensionShift)
        | (m_MipCount > 1 ? uint32_t(kAsyncUploadHasMipMaps) : 0u);
    fill.texture = this;
    // Has to follow the assignment of flags, because the description ORs its conversion bits into
    // them.
    FillAsyncUploadDescription(fill);
    fill.flags |= PackAsyncUploadSampler(
        m_TextureSettings.m_FilterMode, m_TextureSettings.m_WrapMode, m_TextureSettings.GetEffectiveAniso());
    fill.mipBias = m_TextureSettings.m_MipBias;
    fill.textureID = m_TextureID;
    // Set on submission, not on completion, so IsUploaded is already true while the request runs.
    m_Uploaded = true;
    m_AsyncRequest = &fill;
    m_AsyncCounter = SubmitAsyncUploadRequest(&fill);
    request = m_AsyncRequest;
    counter = m_AsyncCounter;
    return true;
}

void Texture2D::FillAsyncUploadDescription(AsyncUploadRequest& request)
{
    if (m_Dimension == 1)
        m_Dimension = 2;
    request.imageSize = m_StreamImageSize;
    request.imageCount = m_StreamImageCount;
    request.width = m_DataWidth;
    request.height = m_DataHeight;
    if (IsDirectUpload())
    {
        m_TexelSizeX = 1.0f / float(m_DataWidth);
        m_TexelSizeY = 1.0f / float(m_DataHeight);
        return;
    }
    // A restricted-size device: the queue builds the scaled copy to sample and the unscaled one
    // in the corner of a copy of the device's size, as PrepareUploadData does.
    const TextureFormat format = GetTextureFormat();
    // Levels are counted for the device size, because both converted copies have that size rather
    // than the stored one.
    const int levels = HasMipMap() ? CalculateMipCount(m_GLWidth, m_GLHeight, 1) : 1;
    auto describe = [&](AsyncUploadImage& image, TextureFormat imageFormat) {
        image.format = imageFormat;
        image.width = m_GLWidth;
        image.height = m_GLHeight;
        image.imageCount = m_StreamImageCount;
        image.imageSize = CalculateMipChainSize(m_GLWidth, m_GLHeight, imageFormat, levels);
    };
    // The scaled copy of a compressed source becomes RGBA32, as resampling yields plain pixels;
    // the unscaled copy keeps the stored format.
    describe(request.conversionOutputs[0], IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format);
    describe(request.conversionOutputs[1], format);
    request.flags |= kAsyncUploadNeedsConversion;
    // With equal sizes one texture serves both purposes. Otherwise m_UnscaledUploaded makes
    // GetUnscaledTextureID return the second id and FinishAsyncUpload register it.
    if ((m_DataWidth != m_GLWidth || m_DataHeight != m_GLHeight) && m_UsageMode != 6)
    {
        request.flags |= kAsyncUploadSecondaryTexture;
        request.secondaryTextureID = m_UnscaledTextureID;
        m_UnscaledUploaded = true;
    }
    m_TexelSizeX = 1.0f / float(m_GLWidth);
    m_TexelSizeY = 1.0f / float(m_GLHeight);
}

void Texture2D::OnAfterLoadThreaded()
{
    AsyncUploadRequest* request = nullptr;
    uint32_t counter = 0;
    StartAsyncUpload(request, counter);
}

void Texture2D::FinishAsyncUpload()
{
    // Nothing was started on the loading thread, so the request is submitted here; a texture that
    // cannot stream leaves with nothing registered.
    if (m_AsyncRequest == nullptr)
    {
        AsyncUploadRequest* request = nullptr;
        uint32_t counter = 0;
        if (!StartAsyncUpload(request, counter))
            return;
    }
    GetTextureIdRegistry().Insert(m_TextureID, this);
    if (m_UnscaledUploaded)
        GetTextureIdRegistry().Insert(m_UnscaledTextureID, this);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int bufferSize = quality != nullptr ? quality->GetCurrent().asyncUploadBufferSize : 4;
    GetGfxDevice()->SyncAsyncUpload(m_TextureID, m_AsyncRequest, m_AsyncCounter, bufferSize);
    // Cleared only after the sync has used it; from here on StartAsyncUpload would build a new
    // request instead of handing back this one.
    m_AsyncRequest = nullptr;
    ReleaseTextureData();
}
