#pragma once

#include <atomic>
#include <cstdint>

class Texture2D;

// The textures of one GI atlas: slots 0 and 1 ("Radir GI SystemTex RGBM") receive the kit's
// output written straight into their pixels, slot 2 ("Radir GI SystemTex Directionality") the
// systems' precomputed RGBX images. The count is the number of system outputs bound to the set.
//
// Threads: made, uploaded and destroyed on the main thread. The kit's threads set dirty flags
// and drop references (atomically) while the update manager is busy; the main thread reads and
// clears the flags only while it is idle.
struct AtlasTextureSet
{
    static constexpr int kSlotCount = 3;
    static constexpr int kDirectionalitySlot = 2;

    int32_t textureIds[kSlotCount] = {};
    std::atomic<uint8_t> dirty[kSlotCount] = {};
    std::atomic<int32_t> referenceCount {1};

    // Output index 1 writes slot 1; every other output writes slot 0.
    static int SlotForOutput(int32_t outputIndex) { return outputIndex == 1 ? 1 : 0; }

    // The live texture a slot names, or null.
    Texture2D* GetTexture(int slot) const;
    // Destroys the live textures, unless outputs are still bound: then it logs "Attempting to
    // release atlas texture that is in use. Cannot release texture.", keeps them and answers
    // false.
    bool ReleaseTextures();
};
