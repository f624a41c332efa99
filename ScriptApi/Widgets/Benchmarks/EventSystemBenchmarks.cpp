// One event-system frame with ten fingers over 1,000 ray-cast targets (every finger's hits ordered
// by the event system) beside std::sort of the same hit lists with a plain comparison; managed
// bytes per steady frame are counted (the goal is none). And a pool's Get and Release beside
// making the same element anew. And one tween step, the work of one coroutine resume (the resume
// itself, which also queues one native delayed-call node, is timed by the script library's
// coroutine benchmark).
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Canvas/CanvasRegistration.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Texturing/TexturingRegistration.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"
#include "ScriptApi/Widgets/Pools/RecyclePool.h"
#include "ScriptApi/Widgets/Tweens/ColourTweenEvent.h"
#include "ScriptApi/Widgets/Tweens/ColourTweenRecord.h"
#include "ScriptApi/Widgets/Tweens/TweenDriver.h"
#include "ScriptApi/Widgets/WidgetsNames.h"
#include "ScriptApi/Widgets/WidgetsRegistration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr int kFingers = 10;
constexpr int kTargets = 1000;
constexpr const char* kBenchImageName = "WidgetsBenchmarks.dll";

// Hits every target, each with its own sorting order, depth and distance.
struct BenchTargetsRaycaster : RadirEngine::UI::RaycasterBase
{
    managed::ArrayOf<RadirEngine::GameObject*>* targets;

    void Raycast(RadirEngine::UI::PointerEventRecord* pointer,
        managed::List<RadirEngine::UI::RaycastHitRecord>* results)
    {
        for (uint32_t i = 0; i < targets->GetLength(); ++i)
        {
            RadirEngine::UI::RaycastHitRecord hit {};
            hit.m_GameObject = targets->Data()[i];
            hit.module = this;
            hit.sortingOrder = int32_t((i * 7919u) % 13u);
            hit.depth = int32_t((i * 104729u) % 5u);
            hit.distance = float((i * 31u) % 97u);
            hit.index = float(results->get_Count());
            hit.screenPosition = pointer->GetPosition();
            results->Add(hit);
        }
    }
    RadirEngine::Camera* GetEventCamera() { return nullptr; }
};
RADIR_MANAGED_TYPE(BenchTargetsRaycaster);

RADIR_MANAGED_CLASS(BenchTargetsRaycaster, RadirEngine::UI::RaycasterBase, "", "BenchTargetsRaycaster")
{
    RADIR_FIELD(targets);
    RADIR_METHOD(Raycast).Override();
    RADIR_METHOD(GetEventCamera).Override();
}

struct BenchPooled : managed::Object
{
    int32_t value;
    int32_t other;
};
RADIR_MANAGED_TYPE(BenchPooled);

RADIR_MANAGED_CLASS(BenchPooled, managed::Object, "", "BenchPooled")
{
    RADIR_FIELD(value);
    RADIR_FIELD(other);
}

// The graphic benchmarks draw sprites into canvases.
void RegisterDrawingModules()
{
    RegisterTexturing();
    RegisterMaterials();
    RegisterCameras();
    RegisterMeshRendering();
    RegisterCanvas();
    RegisterFonts();
}

void RegisterBenchImages()
{
    RegisterWidgets();
    static const managed::ImageDefinition image
        = managed::MakeImageDefinition<BenchTargetsRaycaster, BenchPooled, WidgetsBenchmarks::BenchGraphic>(
            kBenchImageName);
    managed::Registry::RegisterImage(image);
}

// Ten fingers held still in the middle of the screen.
int32_t TouchCount()
{
    return kFingers;
}
RadirEngine::Touch GetTouch(int32_t index)
{
    RadirEngine::Touch touch {};
    touch.m_FingerId = index;
    touch.m_Position = {100.0f + float(index), 200.0f};
    touch.m_Phase = 2;
    return touch;
}
float Zero()
{
    return 0.0f;
}
float FrameTime()
{
    return 1.0f / 60.0f;
}
float NoAxis(managed::String*)
{
    return 0.0f;
}
bool NoButton(managed::String*)
{
    return false;
}
bool NoMouseButton(int32_t)
{
    return false;
}
managed::String* NoComposition()
{
    return managed::String::Empty();
}
void NoCompositionMode(RadirEngine::IMECompositionMode) { }
void NoCompositionCursor(RadirEngine::Vector2*) { }
void MouseStill(RadirEngine::Vector3* position)
{
    *position = {};
}
} // namespace

void WidgetsBenchmarks::StartWidgetsEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetBenchmarkProgramImage(&RegisterBenchImages, RadirEngine::UI::kWidgetsImageName, kBenchImageName);
    SetBenchmarkProgramModules(&RegisterDrawingModules);
    StartEngineForBenchmarks();
    managed::InternalCalls::Replace("RadirEngine.Input::get_touchCount", reinterpret_cast<const void*>(&TouchCount));
    managed::InternalCalls::Replace("RadirEngine.Input::GetTouch", reinterpret_cast<const void*>(&GetTouch));
    managed::InternalCalls::Replace("RadirEngine.Time::get_unscaledTime", reinterpret_cast<const void*>(&Zero));
    managed::InternalCalls::Replace("RadirEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&FrameTime));
    // No input manager here: the rest of the frame's input is still.
    managed::InternalCalls::Replace("RadirEngine.Input::INTERNAL_get_mousePosition", reinterpret_cast<const void*>(&MouseStill));
    managed::InternalCalls::Replace("RadirEngine.Input::GetMouseButtonDown", reinterpret_cast<const void*>(&NoMouseButton));
    managed::InternalCalls::Replace("RadirEngine.Input::GetAxisRaw", reinterpret_cast<const void*>(&NoAxis));
    managed::InternalCalls::Replace("RadirEngine.Input::GetButtonDown", reinterpret_cast<const void*>(&NoButton));
    managed::InternalCalls::Replace(
        "RadirEngine.Input::get_compositionString", reinterpret_cast<const void*>(&NoComposition));
    managed::InternalCalls::Replace(
        "RadirEngine.Input::set_imeCompositionMode", reinterpret_cast<const void*>(&NoCompositionMode));
    managed::InternalCalls::Replace(
        "RadirEngine.Input::INTERNAL_set_compositionCursorPos", reinterpret_cast<const void*>(&NoCompositionCursor));
}

managed::Object* WidgetsBenchmarks::AddScript(Radir::GameObject& gameObject, managed::Class* klass)
{
    CoreString error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    if (behaviour == nullptr)
        std::abort();
    return behaviour->GetInstance();
}

namespace
{
using WidgetsBenchmarks::AddScript;
using WidgetsBenchmarks::StartWidgetsEngine;

// The scene: the system with its module, 1,000 targets and the raycaster over them.
RadirEngine::UI::EventSystem* MakeScene()
{
    static RadirEngine::UI::EventSystem* system = nullptr;
    if (system != nullptr)
        return system;
    Radir::GameObject* holder = CreateGameObject("EventSystem", "Transform", nullptr);
    system = static_cast<RadirEngine::UI::EventSystem*>(
        AddScript(*holder, managed::ClassOf<RadirEngine::UI::EventSystem>()));
    AddScript(*holder, ScriptingClassFromName("", "RadirEngine.UI", "StandaloneInputModule"));
    auto* raycaster = static_cast<BenchTargetsRaycaster*>(AddScript(*holder, managed::ClassOf<BenchTargetsRaycaster>()));
    raycaster->targets = managed::ArrayOf<RadirEngine::GameObject*>::New(kTargets);
    for (int i = 0; i < kTargets; ++i)
    {
        Radir::GameObject* target = CreateGameObject("target", "Transform", nullptr);
        raycaster->targets->Data()[i] = static_cast<RadirEngine::GameObject*>(GetManagedWrapper(target));
    }
    return system;
}

void BM_EventSystemFrameTenFingersThousandTargets(benchmark::State& state)
{
    StartWidgetsEngine();
    RadirEngine::UI::EventSystem* system = MakeScene();
    for (int warm = 0; warm < 3; ++warm) // picks the module, makes the finger records, sizes the lists
        system->Update();
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        system->Update();
    CountManagedBytes(state, before, 1.0, "managedBytesPerFrame");
    state.counters["hitsSortedPerFrame"] = kFingers * kTargets;
}
BENCHMARK(BM_EventSystemFrameTenFingersThousandTargets)->Unit(benchmark::kMicrosecond);

// The peer: the same ten hit lists sorted by std::sort with a plain comparison of the same rules
// (one raycaster, so the sorting data, distance and index decide).
void BM_StdSortOfTheSameHitLists(benchmark::State& state)
{
    StartWidgetsEngine();
    RadirEngine::UI::EventSystem* system = MakeScene();
    auto* pointer = RadirEngine::UI::PointerEventRecord::New(system);
    auto* hits = managed::List<RadirEngine::UI::RaycastHitRecord>::New();
    system->RaycastAllRaycasters(pointer, hits);
    std::vector<RadirEngine::UI::RaycastHitRecord> unsorted(hits->items->Data(), hits->items->Data() + hits->size);
    std::sort(unsorted.begin(), unsorted.end(),
        [](const auto& a, const auto& b) { return a.index < b.index; }); // the order they were appended
    std::vector<RadirEngine::UI::RaycastHitRecord> list;
    list.reserve(unsorted.size());
    for (auto _ : state)
    {
        for (int finger = 0; finger < kFingers; ++finger)
        {
            list.assign(unsorted.begin(), unsorted.end());
            std::sort(list.begin(), list.end(),
                [](const RadirEngine::UI::RaycastHitRecord& a, const RadirEngine::UI::RaycastHitRecord& b)
                {
                    if (a.sortingOrder != b.sortingOrder)
                        return a.sortingOrder > b.sortingOrder;
                    if (a.depth != b.depth)
                        return a.depth > b.depth;
                    if (a.distance != b.distance)
                        return a.distance < b.distance;
                    return a.index < b.index;
                });
            benchmark::DoNotOptimize(list.data());
        }
    }
}
BENCHMARK(BM_StdSortOfTheSameHitLists)->Unit(benchmark::kMicrosecond);

void BM_RecyclePoolGetRelease(benchmark::State& state)
{
    StartWidgetsEngine();
    auto* pool = RadirEngine::UI::RecyclePool<BenchPooled*>::New(nullptr, nullptr);
    pool->Release(pool->Get());
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        BenchPooled* element = pool->Get();
        benchmark::DoNotOptimize(element);
        pool->Release(element);
    }
    CountManagedBytes(state, before, 1.0, "managedBytesPerGet");
}
BENCHMARK(BM_RecyclePoolGetRelease);

// The peer: a new managed element each time (the collector takes back the old ones).
void BM_NewElementEachTime(benchmark::State& state)
{
    StartWidgetsEngine();
    for (auto _ : state)
        benchmark::DoNotOptimize(managed::New<BenchPooled>());
}
BENCHMARK(BM_NewElementEachTime);

void BM_TweenStep(benchmark::State& state)
{
    StartWidgetsEngine();
    using Routine = RadirEngine::UI::TweenRoutine<RadirEngine::UI::FloatTweenRecord>;
    auto* routine = RadirEngine::Events::AllocateObject<Routine>();
    routine->m_Record.changeEvent = RadirEngine::UI::FloatTweenEvent::New();
    routine->m_Record.targetValue = 1.0f;
    routine->m_Record.duration = 1e9f; // never ends within the run
    routine->MoveNext();
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(routine->MoveNext());
    CountManagedBytes(state, before, 1.0, "managedBytesPerStep");
}
BENCHMARK(BM_TweenStep);
} // namespace
