/*
 * Manages a texture object whose device id is first its own and later one lent by the host.
 * m_OwnsTextureID records which, and decides whether an id is freed on the device or merely
 * dropped from the id map.
 */
#include "Runtime/Texturing/LowerResBlitTexture.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/TextureIdMap.h"

#include <new>

namespace
{
constexpr int kLowerResBlitHideFlags = 61;
} // namespace

LowerResBlitTexture::LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
{
}

LowerResBlitTexture* LowerResBlitTexture::Create()
{
    void* memory = MallocLabeled(
        sizeof(LowerResBlitTexture), alignof(LowerResBlitTexture), kMemTexture, 0, __FILE_NAME__, __LINE__);
    auto* texture = new (memory) LowerResBlitTexture(kMemTexture, kCreateObjectDefault);
    Object::AssignNewInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kLowerResBlitHideFlags);
    texture->OnAfterLoad(kAwakeNewObject);
    return texture;
}

void LowerResBlitTexture::CleanupBeforeDestroy()
{
    // The id names the host's surface, not a texture of this object: only the map forgets it.
    if (m_OwnsTextureID)
    {
        // The device may already be gone at shutdown; then there is nothing to free the id on.
        if (GfxDevice* device = GetRealGfxDeviceNoCheck())
            device->FreeTextureID(m_TextureID);
    }
    else if (TextureIdMap* map = GetTextureIdMap())
        map->Erase(m_TextureID);
    // Cleared so that the object no longer refers to a freed or borrowed id.
    m_TextureID = 0;
    NamedObject::CleanupBeforeDestroy();
}

void LowerResBlitTexture::SetTextureID(int32_t textureID)
{
    GfxDevice* device = GetRealGfxDeviceNoCheck();
    // True only for the first call: later calls replace a host id, which must not be freed here.
    if (m_OwnsTextureID && device != nullptr)
        device->FreeTextureID(m_TextureID);
    m_OwnsTextureID = false;
    m_TextureID = textureID;
}

void LowerResBlitTexture::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
    // A width of 640 gives 0.0015625; zero or less gives 1 and avoids the division by zero.
    m_TexelSizeX = width > 0 ? 1.0f / float(width) : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / float(height) : 1.0f;
}
