// A GI frame while the kit is still solving the previous one, beside the busy check alone (the
// kit's idle query): the frame should cost little more than its check. The manager has synced an
// empty scene, so it holds an update manager and real-time lightmaps are on.
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

namespace
{
// The kit answers whether it is idle, as always, and the frame is told it is busy.
class BusyKitRuntimeManager final : public EnlightenRuntimeManager
{
public:
    int checks = 0;

protected:
    bool IsUpdateManagerBusy() const override
    {
        benchmark::DoNotOptimize(EnlightenRuntimeManager::IsUpdateManagerBusy());
        ++const_cast<BusyKitRuntimeManager*>(this)->checks;
        return true;
    }
};

struct GIFrameBenchmarkScene
{
    BusyKitRuntimeManager manager;

    GIFrameBenchmarkScene()
    {
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        StartObjectModelForTests();
        auto* settings = static_cast<LightmapSettings*>(
            Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        SetGameManager(kLightmapSettingsSlot, settings);
        manager.SyncGIData(CoreString());
    }
};

GIFrameBenchmarkScene& Scene()
{
    static GIFrameBenchmarkScene scene;
    return scene;
}

void BM_GIFrameWithBusyKit(benchmark::State& state)
{
    BusyKitRuntimeManager& manager = Scene().manager;
    manager.checks = 0;
    for (auto _ : state)
        manager.Update();
    if (manager.checks != int(state.iterations()))
        state.SkipWithError("the frame did not reach its busy check");
}
BENCHMARK(BM_GIFrameWithBusyKit);

void BM_GIKitIdleCheck(benchmark::State& state)
{
    HLRTManager* kit = Scene().manager.GetUpdateManager();
    for (auto _ : state)
        benchmark::DoNotOptimize(kit->IsIdle());
}
BENCHMARK(BM_GIKitIdleCheck);
} // namespace
