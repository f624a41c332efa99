#pragma once

#include "Platform/GIKit/GIKitBlocks.h"
#include "Platform/GIKit/GpuTextureInterfaces.h"

#include <atomic>

namespace Enlighten
{
struct AlbedoBuffer;
struct EmissiveBuffer;

// The albedo and emission a system's solve reads, as the application last handed them over.
struct SystemAlbedoData
{
    uint8_t reserved[16] = {};
    const AlbedoBuffer* albedoBuffer = nullptr;
    const EmissiveBuffer* emissiveBuffer = nullptr;
    uint8_t reserved2[8] = {};
    uint8_t changed = 0;
};

// What every system of the kit has, whichever solver runs it: its albedo inputs and its update
// counter. A negative counter is solved every update, a positive one counted down once per
// solve to 0, where the system idles until it is marked again.
//
// Threads: the update thread only.
class BaseSystem : public Geo::IGeoReleasable
{
public:
    void SetAlbedoData(const SystemAlbedoData& data) { m_AlbedoData = data; }
    const SystemAlbedoData& GetAlbedoData() const { return m_AlbedoData; }
    int32_t GetUpdateCounter() const { return m_UpdateCounter; }
    void SetUpdateCounter(int32_t counter) { m_UpdateCounter = counter; }

private:
    SystemAlbedoData m_AlbedoData;
    int32_t m_UpdateCounter = -1;
};

// One solved system of the CPU update manager: its core, its id and five output slots, each with
// a texture and an update-pending flag. Applications derive to place the output themselves.
//
// Threads: slots are filled on the thread that adds the system; the solver (kit threads) writes
// the pixels, sets the flags and calls CommitOutputUpdates.
class CpuSystem : public BaseSystem
{
public:
    CpuSystem() = default;
    virtual ~CpuSystem();

    // Destroys and frees through the kit's allocator (description "CpuSystem").
    void Release() override;
    // The default asks the allocator for a texture of the output size.
    virtual IGpuTexture* CreateOutputTexture(IGpuTextureAllocator* allocator, int32_t outputIndex, int32_t format);
    // Hands every pending slot's update to its texture and clears the flag.
    virtual void CommitOutputUpdates();

    void SetCore(const RadSystemCore* core) { m_Core = core; }
    const RadSystemCore* GetCore() const { return m_Core; }
    void SetId(Geo::GeoGuid id) { m_Id = id; }
    Geo::GeoGuid GetId() const { return m_Id; }

    IGpuTexture* GetOutputTexture(int index) const { return m_OutputTextures[index]; }
    void SetOutputTexture(int index, IGpuTexture* texture) { m_OutputTextures[index] = texture; }
    bool IsUpdatePending(int index) const { return m_UpdatePending[index].load(std::memory_order_acquire); }
    void SetUpdatePending(int index, bool pending) { m_UpdatePending[index].store(pending, std::memory_order_release); }

private:
    const RadSystemCore* m_Core = nullptr;
    Geo::GeoGuid m_Id;
    IGpuTexture* m_OutputTextures[kNumOutputTextureTypes] = {};
    std::atomic<bool> m_UpdatePending[kNumOutputTextureTypes] = {};
};
} // namespace Enlighten
