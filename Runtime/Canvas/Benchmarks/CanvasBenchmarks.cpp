// The canvas manager's frame work: 100 root canvases refitted and re-sorted beside a
// std::stable_sort of the same keys (the peer), and an idle frame's six hooks against the
// 16.7 ms frame budget.
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Canvas/Benchmarks/CanvasBenchmarkStart.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Canvas/CanvasRegistration.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr int kCanvasCount = 100;

class BenchmarkScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 750; }
    int GetHeight() const override { return 1334; }
};

} // namespace

void StartCanvasBenchmarks()
{
    static bool started = []
    {
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        RegisterMeshRendering();
        RegisterCanvas();
        StartObjectModelForTests();
        static BenchmarkScreen screen;
        SetScreenManager(&screen);
        static RecordingGfxDevice device(8);
        SetGfxDevice(&device);
        return true;
    }();
    (void)started;
}

namespace
{
// 100 overlay root canvases of orders 0..9, made once for the run.
std::vector<UI::Canvas*>& Canvases()
{
    static std::vector<UI::Canvas*> canvases = []
    {
        StartCanvasBenchmarks();
        std::vector<UI::Canvas*> made;
        for (int i = 0; i < kCanvasCount; ++i)
        {
            Radir::GameObject* gameObject = CreateGameObjectHidden("Canvas", false, 0, "RectTransform", "Canvas", nullptr);
            auto* canvas = static_cast<UI::Canvas*>(gameObject->GetComponentExactClass(UI::Canvas::kClassID));
            canvas->SetRenderMode(UI::Overlay);
            canvas->SetSortingOrder(int16_t((i * 7) % 10));
            gameObject->Activate();
            made.push_back(canvas);
        }
        return made;
    }();
    return canvases;
}

void BM_RefitAndResortCanvases(benchmark::State& state)
{
    std::vector<UI::Canvas*>& canvases = Canvases();
    int scale = 0;
    for (auto _ : state)
    {
        // A changed scale factor refits every root; a changed order re-sorts the list.
        canvases[0]->SetScaleFactor(1.0f + float(++scale % 2));
        for (UI::Canvas* canvas : canvases)
            canvas->FitToScreen(false);
        UI::GetCanvasManager().SortCanvases();
        benchmark::DoNotOptimize(UI::GetCanvasManager().GetCanvases().data());
    }
    state.SetItemsProcessed(state.iterations() * kCanvasCount);
}
BENCHMARK(BM_RefitAndResortCanvases);

// The peer: the same keys sorted by the standard library's stable sort, nothing else.
void BM_StableSortOfTheSameKeys(benchmark::State& state)
{
    std::vector<std::pair<int, int>> keys;
    for (int i = 0; i < kCanvasCount; ++i)
        keys.emplace_back((i * 7) % 10, i);
    for (auto _ : state)
    {
        std::vector<std::pair<int, int>> sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * kCanvasCount);
}
BENCHMARK(BM_StableSortOfTheSameKeys);

// One frame's six canvas hooks with nothing changed, in the order the player loop calls them.
void BM_IdleFrameHooks(benchmark::State& state)
{
    Canvases();
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (auto _ : state)
    {
        hooks.CanvasFitToScreen();
        hooks.CanvasTransformChanges();
        hooks.CanvasWillRender();
        hooks.CanvasBeforeJobs();
        hooks.CanvasAfterJobs();
        hooks.CanvasRenderDisplay(0);
    }
    state.counters["budget_ms"] = 16.7;
}
BENCHMARK(BM_IdleFrameHooks);
} // namespace
