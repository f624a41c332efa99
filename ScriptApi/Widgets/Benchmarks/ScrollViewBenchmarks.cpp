// A scroll view over a 500-child vertical group, dragged every frame: the drag and the content
// box, one child resized so the group is laid out again, the rect clip culling the children, the
// graphics rebuilt and the canvas batched (the inertia step needs the player's clock, which this
// program has not). The frame's time is set against the
// 16.7 ms budget.
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using RadirEngine::UI::ScrollRect;
using WidgetsBenchmarks::AddScript;

// Sets the number of rows and the content height, and bounds the row index picked in each frame.
constexpr int kScrollChildren = 500;

RadirEngine::RectTransform* ScrollRectOf(Radir::GameObject& gameObject)
{
    return static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(gameObject.GetTransform()));
}

// The objects a frame needs, so that no lookups by component are made for them while timing.
// MakeScrollScene fills it once, and a non-null scroll marks it as built.
struct ScrollScene
{
    ScrollRect* scroll = nullptr;
    std::vector<RadirEngine::UI::LayoutElement*> elements;
    RadirEngine::UI::PointerEventRecord* pointer = nullptr;
};

ScrollScene& MakeScrollScene()
{
    static ScrollScene scene;
    if (scene.scroll != nullptr)
        return scene;
    // The view is 600 high while the content is 16,000, so only about 19 of the 500 rows can show
    // at a time and the clip mask has the rest to cull.
    Radir::GameObject& view = WidgetsBenchmarks::Drawn(300.0f, 600.0f);
    AddScript(view, managed::ClassOf<RadirEngine::UI::Image>());
    AddScript(view, managed::ClassOf<RadirEngine::UI::RectClipMask>());
    Radir::GameObject* content = CreateGameObject("Content", "RectTransform", nullptr);
    content->GetTransform()->SetParent(view.GetTransform());
    RadirEngine::RectTransform* contentRect = ScrollRectOf(*content);
    // Both anchors and the pivot sit at the top centre, so the content hangs from the view's upper
    // edge and extends downwards. With the anchors together, sizeDelta is the actual size.
    contentRect->set_anchorMin({0.5f, 1.0f});
    contentRect->set_anchorMax({0.5f, 1.0f});
    contentRect->set_pivot({0.5f, 1.0f});
    // Each row takes 30 units plus 2 of spacing, so 500 rows need 32 x 500 = 16,000, which
    // includes one spare gap after the last row.
    contentRect->set_sizeDelta({300.0f, float(kScrollChildren) * 32.0f});
    contentRect->set_anchoredPosition({0.0f, 0.0f});
    auto* layout = static_cast<RadirEngine::UI::VerticalLayout*>(
        AddScript(*content, managed::ClassOf<RadirEngine::UI::VerticalLayout>()));
    layout->SetSpacing(2.0f);
    for (int i = 0; i < kScrollChildren; ++i)
    {
        Radir::GameObject* row = CreateGameObject("Row", "RectTransform", "CanvasRenderer", nullptr);
        row->GetTransform()->SetParent(content->GetTransform());
        AddScript(*row, managed::ClassOf<RadirEngine::UI::Image>());
        auto* element = static_cast<RadirEngine::UI::LayoutElement*>(
            AddScript(*row, managed::ClassOf<RadirEngine::UI::LayoutElement>()));
        element->set_preferredHeight(30.0f);
        scene.elements.push_back(element);
    }
    // Added last, when the content and its rows already exist, and then pointed at the content.
    // Horizontal movement is turned off, so the drag acts on the vertical axis alone.
    scene.scroll = static_cast<ScrollRect*>(AddScript(view, managed::ClassOf<ScrollRect>()));
    scene.scroll->SetContent(contentRect);
    scene.scroll->SetHorizontal(false);
    scene.pointer = RadirEngine::UI::PointerEventRecord::New(nullptr);
    return scene;
}

// The pointer sweeps 300 units up and back over 60 frames.
void ScrollFrame(ScrollScene& scene, int frame)
{
    // Frame 10 gives 100, frame 29 gives 290, frame 30 the peak of 300, frame 45 gives 150 and
    // frame 59 gives 10, so the turn and the restart are both one step of 10 with no jump.
    const float sweep = float(frame % 60 < 30 ? frame % 30 : 30 - frame % 30) * 10.0f;
    // Measured from (512, 384), the point where the drag began, so the sweep is the pointer's
    // total offset from the press and not a step added to the previous frame.
    scene.pointer->SetPosition({512.0f, 384.0f + sweep});
    scene.scroll->HandleDrag(scene.pointer);
    scene.elements[size_t(frame % kScrollChildren)]->set_preferredHeight(frame % 2 == 0 ? 31.0f : 30.0f);
    scene.scroll->UpdateBounds();
    // The rebuild runs after the drag and the bounds update, and before the batching below, so the
    // batches are made from this frame's layout and graphics.
    RadirEngine::UI::CanvasRebuildQueue::GetInstance()->PerformUpdate();
    auto* canvas
        = static_cast<UI::Canvas*>(WidgetsBenchmarks::OverlayCanvas().GetComponentExactClass(UI::Canvas::kClassID));
    // This batches the whole shared canvas, including anything other benchmarks have left on it.
    canvas->UpdateBatches(true);
}

void BM_ScrollViewFiveHundredRowsDraggedEachFrame(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    ScrollScene& scene = MakeScrollScene();
    // The position is set before the drag begins, because it is the starting point the later moves
    // are compared with. The drag is never ended; all frames belong to it.
    scene.pointer->SetPosition({512.0f, 384.0f});
    scene.scroll->HandleBeginDrag(scene.pointer);
    int frame = 0;
    // Three untimed frames let first-use allocations happen before the mark is taken. The frame
    // counter carries on, so the timed loop starts at frame 3 with the pointer 30 units up.
    for (int warm = 0; warm < 3; ++warm)
        ScrollFrame(scene, frame++);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        ScrollFrame(scene, frame++);
    CountManagedBytes(state, before, 1.0, "managedBytesPerFrame");
    // A constant reported beside the measured time for comparison; nothing here enforces it.
    state.counters["frameBudgetMs"] = 16.7;
}
BENCHMARK(BM_ScrollViewFiveHundredRowsDraggedEachFrame)->Unit(benchmark::kMillisecond);
} // namespace
