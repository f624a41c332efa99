// A canvas of 100, 1,000 and 10,000 elements rebuilt every frame: a vertical layout of one
// horizontal row of 99 laid-out children per 100 elements (the layout stages), and as many
// drawable stand-ins queued for the graphic stages; the frame's time is set against the 16.7 ms
// budget. A vertical layout of 100, 1,000 and 10,000 children relaid each frame, beside the same
// placement written as a plain C++ loop over arrays. Managed bytes and engine heap allocations
// per steady frame are counted (the goal is none).
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkClocks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace WidgetsBenchmarks
{
void BenchGraphic::Rebuild(RadirEngine::UI::CanvasUpdateStage stage)
{
    if (stage != RadirEngine::UI::CanvasUpdateStage::PreRender)
        return;
    ++rebuilds;
    for (int i = 0; i < 16; ++i)
        vertices[i] = float(rebuilds + i) * 0.5f;
}

RADIR_MANAGED_CLASS(BenchGraphic, managed::Object, "", "BenchGraphic")
{
    builder.AddInterface<RadirEngine::UI::CanvasElement>();
    RADIR_FIELD(rebuilds);
    RADIR_METHOD(Rebuild);
    RADIR_METHOD(GetTransform);
    RADIR_METHOD(LayoutComplete);
    RADIR_METHOD(GraphicUpdateComplete);
    RADIR_METHOD(IsDestroyed);
}
} // namespace WidgetsBenchmarks

namespace
{
using RadirEngine::UI::CanvasElement;
using RadirEngine::UI::CanvasRebuildQueue;
using RadirEngine::UI::LayoutElement;
using WidgetsBenchmarks::AddScript;

constexpr int kPerRow = 99;

// The engine heap's allocations per frame since `before`, on this thread.
void CountHeapAllocations(benchmark::State& state, uint64_t before)
{
    const double taken = double(MemoryManager::GetThreadHeapAllocationCount() - before);
    state.counters["heapAllocationsPerFrame"] = taken / double(state.iterations());
}

RadirEngine::RectTransform* RectOf(Radir::GameObject& gameObject)
{
    return static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(gameObject.GetTransform()));
}

Radir::GameObject& NewRect(Radir::GameObject* parent, float width, float height)
{
    Radir::GameObject* gameObject = CreateGameObject("Rect", "RectTransform", nullptr);
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform());
    RectOf(*gameObject)->set_sizeDelta({width, height});
    return *gameObject;
}

LayoutElement* AddElement(Radir::GameObject& gameObject, float preferredWidth, float preferredHeight)
{
    auto* element = static_cast<LayoutElement*>(AddScript(gameObject, managed::ClassOf<LayoutElement>()));
    element->set_minWidth(4.0f);
    element->set_preferredWidth(preferredWidth);
    element->set_preferredHeight(preferredHeight);
    return element;
}

struct LaidOutCanvas
{
    Radir::GameObject* root = nullptr;
    std::vector<LayoutElement*> elements;
    std::vector<CanvasElement*> graphics;
};

// Elements / 100 rows of 99 laid-out children, and as many drawable stand-ins as elements; one
// canvas per size, made once.
LaidOutCanvas& MakeLaidOutCanvas(int elements)
{
    static std::map<int, LaidOutCanvas> canvases;
    LaidOutCanvas& canvas = canvases[elements];
    if (canvas.root != nullptr)
        return canvas;
    canvas.root = &NewRect(nullptr, 1920.0f, 1080.0f);
    AddScript(*canvas.root, managed::ClassOf<RadirEngine::UI::VerticalLayout>());
    for (int r = 0; r < std::max(elements / 100, 1); ++r)
    {
        Radir::GameObject& row = NewRect(canvas.root, 100.0f, 100.0f);
        AddScript(row, managed::ClassOf<RadirEngine::UI::HorizontalLayoutGroup>());
        for (int c = 0; c < kPerRow; ++c)
            canvas.elements.push_back(AddElement(NewRect(&row, 10.0f, 10.0f), 10.0f + float(c % 7), 40.0f));
    }
    // The collector does not see the vector's buffer: each graphic is rooted in a managed list as
    // soon as it is made, before the next allocation can collect it.
    static auto* keep = managed::List<CanvasElement*>::New();
    for (int i = 0; i < elements; ++i)
    {
        auto* graphic = reinterpret_cast<CanvasElement*>(managed::New<WidgetsBenchmarks::BenchGraphic>());
        keep->Add(graphic);
        canvas.graphics.push_back(graphic);
    }
    return canvas;
}

void CanvasFrame(LaidOutCanvas& canvas, int frame)
{
    // Every element changes, so the whole canvas is laid out again, and every graphic redraws.
    const float width = frame % 2 == 0 ? 12.0f : 13.0f;
    for (LayoutElement* element : canvas.elements)
        element->set_preferredWidth(width);
    for (CanvasElement* graphic : canvas.graphics)
        CanvasRebuildQueue::RegisterForGraphicRebuild(graphic);
    CanvasRebuildQueue::GetInstance()->PerformUpdate();
}

void BM_CanvasRebuiltEachFrame(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    const int elements = int(state.range(0));
    LaidOutCanvas& canvas = MakeLaidOutCanvas(elements);
    int frame = 0;
    for (int warm = 0; warm < 3; ++warm)
        CanvasFrame(canvas, frame++);
    const ManagedAllocationMark before = MarkManagedAllocations();
    const uint64_t heapBefore = MemoryManager::GetThreadHeapAllocationCount();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = BenchmarkClocks::ThreadCpuSeconds();
        CanvasFrame(canvas, frame++);
        seconds += BenchmarkClocks::ThreadCpuSeconds() - start;
    }
    CountManagedBytes(state, before, 1.0, "managedBytesPerFrame");
    CountHeapAllocations(state, heapBefore);
    state.counters["frameBudgetMs"] = 16.7;
    state.counters["us_per_element"] = seconds / (double(state.iterations()) * elements) * 1e6;
    state.counters["goal_us_per_element"] = 0.5;
}
BENCHMARK(BM_CanvasRebuiltEachFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

struct Stack
{
    Radir::GameObject* group = nullptr;
    RadirEngine::RectTransform* rect = nullptr;
};

// One stack per size, made once: 2-unit spacing, children of preferred heights 20 to 24.
Stack& MakeStack(int children)
{
    static std::map<int, Stack> stacks;
    Stack& stack = stacks[children];
    if (stack.group != nullptr)
        return stack;
    stack.group = &NewRect(nullptr, 300.0f, 30.0f * float(children));
    stack.rect = RectOf(*stack.group);
    auto* layout = static_cast<RadirEngine::UI::VerticalLayout*>(
        AddScript(*stack.group, managed::ClassOf<RadirEngine::UI::VerticalLayout>()));
    layout->SetSpacing(2.0f);
    for (int i = 0; i < children; ++i)
        AddElement(NewRect(stack.group, 10.0f, 10.0f), 100.0f, 20.0f + float(i % 5));
    return stack;
}

// The peer: the same stacking (min and preferred interpolation, expanding widths) over plain
// arrays, the result written to an array of rects instead of rect transforms.
struct PlainStack
{
    struct Placed
    {
        float x, y, width, height;
    };
    std::vector<float> minimum;
    std::vector<float> preferred;
    std::vector<Placed> placed;

    explicit PlainStack(int children)
        : minimum(size_t(children), 0.0f)
        , preferred(size_t(children))
        , placed(size_t(children))
    {
        for (int i = 0; i < children; ++i)
            preferred[size_t(i)] = 20.0f + float(i % 5);
    }

    void Place(float height)
    {
        const float spacing = 2.0f;
        const size_t count = placed.size();
        float totalMin = 0.0f;
        float totalPreferred = 0.0f;
        for (size_t i = 0; i < count; ++i)
        {
            totalMin += minimum[i] + spacing;
            totalPreferred += preferred[i] + spacing;
        }
        totalMin -= spacing;
        totalPreferred -= spacing;
        const float share = (height - totalPreferred) / float(count);
        float y = 0.0f;
        for (size_t i = 0; i < count; ++i)
        {
            const float size = preferred[i] + share;
            placed[i] = {0.0f, y, 300.0f, size};
            y += size + spacing;
        }
        benchmark::DoNotOptimize(placed.data());
        benchmark::DoNotOptimize(totalMin);
    }
};

// The stack relaid each frame beside the plain loop (timed in the same iteration, many times
// over so that its time reads); the ratio is the layout's time over the loop's.
void BM_VerticalLayoutRelaid(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    const int children = int(state.range(0));
    Stack& stack = MakeStack(children);
    PlainStack plain(children);
    constexpr int kPlainRepeats = 50;
    for (int warm = 0; warm < 3; ++warm)
        RadirEngine::UI::LayoutRebuildEntry::ForceRebuildNow(stack.rect);
    const ManagedAllocationMark before = MarkManagedAllocations();
    const uint64_t heapBefore = MemoryManager::GetThreadHeapAllocationCount();
    double layout = 0.0;
    double loop = 0.0;
    for (auto _ : state)
    {
        const double start = BenchmarkClocks::ThreadCpuSeconds();
        RadirEngine::UI::LayoutRebuildEntry::ForceRebuildNow(stack.rect);
        const double middle = BenchmarkClocks::ThreadCpuSeconds();
        for (int i = 0; i < kPlainRepeats; ++i)
            plain.Place(30.0f * float(children));
        const double end = BenchmarkClocks::ThreadCpuSeconds();
        layout += middle - start;
        loop += (end - middle) / kPlainRepeats;
        state.SetIterationTime(middle - start);
    }
    CountManagedBytes(state, before, 1.0, "managedBytesPerFrame");
    CountHeapAllocations(state, heapBefore);
    const double placed = double(state.iterations()) * children;
    state.counters["layout_ns_per_child"] = layout / placed * 1e9;
    state.counters["plain_loop_ns_per_child"] = loop / placed * 1e9;
    state.counters["ratio"] = loop > 0.0 ? layout / loop : 0.0;
    state.counters["goal_ns_per_child"] = 250.0;
}
BENCHMARK(BM_VerticalLayoutRelaid)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
