#pragma once

#include "Platform/GIKit/MultithreadCpuUpdateManager.h"

class EnlightenRuntimeManager;

// The kit's multithreaded CPU update manager as the engine runs it: every system it makes is an
// AtlasedSystem writing into the runtime's atlas textures, and it lives in kit memory. It takes
// over the thread group of its properties (the kit releases it with the manager).
class HLRTManager final : public Enlighten::MultithreadCpuUpdateManager
{
public:
    HLRTManager(const Enlighten::UpdateManagerProperties& properties, EnlightenRuntimeManager* runtime);

    void Release() override;
    Enlighten::CpuSystem* CreateSystem() override;

private:
    // Where the systems find their atlas; the runtime outlives the manager.
    EnlightenRuntimeManager* m_Runtime;
};

// Null when the kit's allocator gives no memory.
HLRTManager* CreateHLRTManager(const Enlighten::UpdateManagerProperties& properties, EnlightenRuntimeManager* runtime);
