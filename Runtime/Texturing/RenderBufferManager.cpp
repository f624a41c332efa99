/*
 * Keeps a pool of temporary render textures so that equal requests can reuse one. A texture moves
 * from m_Free to m_Taken when handed out and back when released, stamped with the current frame;
 * ReleaseUnused advances that frame count and destroys entries left unused too long. Only instance
 * ids are held, so a texture destroyed elsewhere simply fails its lookup.
 * InitializeRenderBufferManager has to run before GetRenderBufferManager is used.
 */
#include "Runtime/Texturing/RenderBufferManager.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/PixelRect.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/RenderTextureHooks.h"

#include <cstdlib>
#include <new>

namespace
{
constexpr int kTempBufferHideFlags = 61;
RenderBufferManager* s_RenderBufferManager = nullptr;

void DestroyTempTexture(int32_t instanceID)
{
    if (RenderTexture* texture = RenderTexture::FindByInstanceID(instanceID))
        DestroyObjectNow(texture);
}
} // namespace

RenderBufferManager::~RenderBufferManager()
{
    DestroyAll();
}

RenderTexture* RenderBufferManager::GetTempBuffer(
    int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite, int antiAliasing)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    // The two default formats are resolved first, because the pool search and the sRGB test below
    // compare actual formats.
    if (colorFormat == RenderTexture::kFormatDefaultHDR)
        colorFormat = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : 2;
    else if (colorFormat == RenderTexture::kFormatDefault)
        colorFormat = device != nullptr ? device->GetDefaultRenderTextureFormat() : 0;
    const int hdrFormat = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : 2;
    // The default HDR format is never marked sRGB, even when the caller asks for it.
    const bool sRGB = (readWrite == kReadWriteSRGB || (readWrite == kReadWriteDefault && GetActiveColorSpace() == 1))
        && colorFormat != hdrFormat;

    const bool cube = (flags & kRequestCube) != 0;
    // A size below 1 is relative to the current camera: 0 means its full size, -2 half of it. On a
    // 1920 x 1080 camera, width -2 and height 0 give 960 x 1080. If only one of the two is below
    // 1, the other is still replaced by the camera's full size. Cubes cannot use this, and without
    // a camera the request fails.
    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        const RenderTextureHooks& hooks = GetRenderTextureHooks();
        Rectf cameraRect;
        if (hooks.currentCameraPixelRect == nullptr || !hooks.currentCameraPixelRect(cameraRect, false))
            return nullptr;
        const RectInt pixels = RectfToRectInt(cameraRect);
        width = width < 0 ? pixels.width / std::abs(width) : pixels.width;
        height = height < 0 ? pixels.height / std::abs(height) : pixels.height;
    }
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    if (cube && (width != height || width <= 0 || !IsPowerOfTwo(size_t(width))))
        return nullptr;
    const int dimension = cube ? RenderTexture::kDimensionCube : RenderTexture::kDimension2D;
    const bool sampleOnlyDepth = (flags & kRequestSampleOnlyDepth) != 0;

    // Every property has to match exactly; a larger free texture is not used instead. Ids whose
    // texture no longer exists are passed over and leave the list by age.
    for (auto entry = m_Free.begin(); entry != m_Free.end(); ++entry)
    {
        RenderTexture* texture = RenderTexture::FindByInstanceID(entry->instanceID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat
            || texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != sRGB
            || texture->GetAntiAliasing() != antiAliasing || texture->GetSampleOnlyDepth() != sampleOnlyDepth
            || texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        // Copied to m_Taken before the erase, after which entry is no longer valid.
        m_Taken.insert(entry->instanceID);
        m_Free.erase(entry);
        // The previous user may have changed the sampler, so it goes back to the defaults with
        // clamping on and anisotropy off.
        GLTextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_WrapMode = 1;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        // Other callers get a reused texture without this discard and should not count on its
        // contents.
        if (flags & kRequestFromScript)
            RenderTexture::DiscardIfCreated(texture, true, true);
        return texture;
    }

    ++m_CreatedCount;
    void* memory = MallocLabeled(
        sizeof(RenderTexture), alignof(RenderTexture), kMemTexture, 0, __FILE_NAME__, __LINE__);
    RenderTexture* texture = new (memory) RenderTexture(kMemTexture, kCreateObjectDefault);
    Object::AssignNewInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kTempBufferHideFlags);
    texture->SetName(FormatString("TempBuffer %d %ix%i", m_CreatedCount, width, height).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetSampleOnlyDepth(sampleOnlyDepth);
    texture->OnAfterLoad(kAwakeNewObject);
    // A texture the device refused would send its callers' drawing to the back buffer unseen.
    if ((flags & kRequestFromScript) == 0 && !texture->Create())
    {
        DestroyObjectNow(texture);
        return nullptr;
    }
    // Recorded only once creation has succeeded, so a refused texture never enters the books.
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const int32_t id = texture->GetInstanceID();
    auto taken = m_Taken.find(id);
    // This also catches a second release of the same texture, which would otherwise put its id in
    // the free list twice.
    if (taken == m_Taken.end())
    {
        RADIR_LOG_ERROR_OBJECT("Attempting to release RenderTexture that were not gotten as a temp buffer", id);
        return;
    }
    m_Taken.erase(taken);
    m_Free.push_back({m_Frame, id});
}

void RenderBufferManager::ReleaseUnused(int maxAge)
{
    ++m_Frame;
    for (auto entry = m_Free.begin(); entry != m_Free.end();)
    {
        // A texture released at frame 10 with maxAge 2 survives frame 12 and goes at frame 13. An
        // entry stamped ahead of the counter has a negative age and is destroyed too.
        const int age = m_Frame - entry->frame;
        if (age > maxAge || age < 0)
        {
            // The id is copied because erasing destroys the entry it comes from.
            const int32_t id = entry->instanceID;
            entry = m_Free.erase(entry);
            DestroyTempTexture(id);
        }
        else
            ++entry;
    }
}

void RenderBufferManager::DestroyAll()
{
    std::set<int32_t> taken;
    // Both containers are emptied before anything is destroyed, so a call back into the manager
    // during destruction cannot disturb the loops. Textures still handed out are destroyed as
    // well.
    taken.swap(m_Taken);
    for (int32_t id : taken)
        DestroyTempTexture(id);
    std::list<FreeEntry> free;
    free.swap(m_Free);
    for (const FreeEntry& entry : free)
        DestroyTempTexture(entry.instanceID);
}

RenderBufferManager* GetRenderBufferManagerPtr()
{
    // Null before initialization and after shutdown, so callers that may run then should use this
    // one.
    return s_RenderBufferManager;
}

RenderBufferManager& GetRenderBufferManager()
{
    return *s_RenderBufferManager;
}

void InitializeRenderBufferManager()
{
    // A repeated call keeps the existing manager and its pool.
    if (s_RenderBufferManager == nullptr)
        s_RenderBufferManager = new RenderBufferManager();
}

void ShutdownRenderBufferManager()
{
    // The destructor destroys all pooled textures while the pointer is still set; it becomes null
    // only afterwards.
    delete s_RenderBufferManager;
    s_RenderBufferManager = nullptr;
}
