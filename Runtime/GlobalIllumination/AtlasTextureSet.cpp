/*
 * Turns the instance ids of an atlas's textures into live objects, and destroys those objects once
 * no system output is bound to the set.
 */
#include "Runtime/GlobalIllumination/AtlasTextureSet.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Texturing/Texture2D.h"

Texture2D* AtlasTextureSet::GetTexture(int slot) const
{
    return textureIds[slot] != 0 ? Object::DynamicCast<Texture2D>(Object::IDToPointer(textureIds[slot])) : nullptr;
}

bool AtlasTextureSet::ReleaseTextures()
{
    if (referenceCount.load(std::memory_order_acquire) > 0)
    {
        RADIR_LOG_ERROR("Attempting to release atlas texture that is in use. Cannot release texture.");
        return false;
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (Texture2D* texture = GetTexture(slot))
            DestroyObjectNow(texture);
        // Zeroed even when the object was already gone, so GetTexture then answers null without a
        // lookup.
        textureIds[slot] = 0;
    }
    return true;
}
