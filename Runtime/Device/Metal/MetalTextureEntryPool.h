#pragma once

#include "Platform/MetalFake/MetalObjects.h"

#include <cstdint>
#include <cstring>

// What the Metal back end keeps per texture id in the process-wide TextureIdMap: the texture
// and its sampling settings. The four setting bytes after the zero word form, with it, the
// 8-byte key of the sampler cache.
struct MetalTextureEntry
{
    mtl::TextureRef texture;
    uint32_t zero = 0;
    uint8_t filter = 0; // 0 point, 1 bilinear, 2 trilinear
    uint8_t wrap = 0; // 0 repeat, 1 clamp
    uint8_t anisotropy = 0;
    uint8_t flags = 0; // bit 0: the mip-map flag of SetTextureParams

    uint64_t SamplerKey() const
    {
        uint64_t key = 0;
        std::memcpy(&key, &zero, sizeof(key));
        return key;
    }
};
static_assert(offsetof(MetalTextureEntry, flags) - offsetof(MetalTextureEntry, zero) == 7, "an 8-byte key");

// Fixed slots for the entries, so registering a texture allocates nothing in the common case:
// 255 slots a block, each block with a free list threaded through its free slots' first byte.
// Main thread only.
class MetalTextureEntryPool
{
public:
    static constexpr int kEntriesPerBlock = 255;

    MetalTextureEntryPool() = default;
    ~MetalTextureEntryPool();
    MetalTextureEntryPool(const MetalTextureEntryPool&) = delete;
    MetalTextureEntryPool& operator=(const MetalTextureEntryPool&) = delete;

    // A default entry (no texture, zero key).
    MetalTextureEntry* Allocate();
    // Destroys the entry (releasing its texture) and returns its slot.
    void Free(MetalTextureEntry* entry);

    int GetBlockCount() const;

private:
    struct Block;
    Block* BlockOf(const MetalTextureEntry* entry) const;

    Block* m_First = nullptr;
    Block* m_LastAllocated = nullptr;
    Block* m_LastFreed = nullptr;
};

// The process-wide pool, released at exit.
MetalTextureEntryPool& GetMetalTextureEntryPool();
