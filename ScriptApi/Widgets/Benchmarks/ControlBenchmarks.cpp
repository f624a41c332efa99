// The navigation search among 500 selectables in a grid beside a brute-force nearest-in-direction
// loop over plain arrays of their centres; and 200 buttons changing state every frame (pointer in,
// pointer out), shown by sprite swap and by colour tint, with the managed bytes per frame counted
// (the goal is none).
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/SelectableColors.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

namespace
{
using RadirEngine::Vector3;
using RadirEngine::UI::Button;
using RadirEngine::UI::Image;
using RadirEngine::UI::Selectable;
using RadirEngine::UI::SelectableTransition;

constexpr int kGridColumns = 25;
constexpr int kGridRows = 20; // 500 selectables
constexpr int kBenchButtons = 200;

RadirEngine::RectTransform* ControlRectOf(Radir::GameObject& gameObject)
{
    return static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(gameObject.GetTransform()));
}

Radir::GameObject& ControlRoot()
{
    static Radir::GameObject* root = CreateGameObject("Controls", "RectTransform", nullptr);
    return *root;
}

Radir::GameObject& NewRectAt(const char* components, float x, float y)
{
    Radir::GameObject* gameObject = CreateGameObject("Control", "RectTransform", components, nullptr);
    gameObject->GetTransform()->SetParent(ControlRoot().GetTransform());
    ControlRectOf(*gameObject)->set_sizeDelta({40.0f, 20.0f});
    ControlRectOf(*gameObject)->set_anchoredPosition({x, y});
    return *gameObject;
}

// The grid, made once; the search starts from the control near its centre.
std::vector<Selectable*>& Grid()
{
    static std::vector<Selectable*> grid = []
    {
        std::vector<Selectable*> made;
        for (int row = 0; row < kGridRows; ++row)
            for (int column = 0; column < kGridColumns; ++column)
                made.push_back(static_cast<Selectable*>(WidgetsBenchmarks::AddScript(
                    NewRectAt(nullptr, column * 60.0f, row * 40.0f), managed::ClassOf<Selectable>())));
        return made;
    }();
    return grid;
}

Selectable* GridCentre()
{
    return Grid()[(kGridRows / 2) * kGridColumns + kGridColumns / 2];
}

void BM_NavigationSearchAmong500Selectables(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    Selectable* from = GridCentre();
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(Selectable::NeighbourRightOf(from));
    CountManagedBytes(state, before, 1.0, "managedBytesPerSearch");
    state.counters["candidates"] = double(Selectable::GetAll()->get_Count());
}
BENCHMARK(BM_NavigationSearchAmong500Selectables);

// The peer: the same score over plain arrays of world centres, with no transforms, rectangles or
// interactability to consult.
void BM_BruteForceNearestInDirection(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    std::vector<Vector3> centres;
    for (Selectable* selectable : Grid())
        centres.push_back(selectable->get_transform()->get_position());
    const Vector3 origin = GridCentre()->get_transform()->get_position();
    const Vector3 direction {1.0f, 0.0f, 0.0f};
    for (auto _ : state)
    {
        int best = -1;
        float bestScore = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < centres.size(); ++i)
        {
            const Vector3 v = Vector3::op_Subtraction(centres[i], origin);
            const float dot = Vector3::DotProduct(direction, v);
            if (dot <= 0.0f)
                continue;
            const float score = dot / Vector3::SquaredLengthOf(v);
            if (score > bestScore)
            {
                best = int(i);
                bestScore = score;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_BruteForceNearestInDirection);

std::vector<Button*> MakeButtons(SelectableTransition transition)
{
    auto* texture = managed::New<RadirEngine::Texture2D>();
    texture->CreateWithFormat(8, 8, RadirEngine::TextureFormat::RGBA32, false);
    RadirEngine::Sprite* sprite = RadirEngine::Sprite::Create(
        texture, {0, 0, 8.0f, 8.0f}, {0.5f, 0.5f}, 100.0f, 0, RadirEngine::SpriteMeshType::FullRect, {});
    std::vector<Button*> buttons;
    for (int i = 0; i < kBenchButtons; ++i)
    {
        Radir::GameObject& gameObject = NewRectAt("CanvasRenderer", 0.0f, -100.0f - 30.0f * i);
        WidgetsBenchmarks::AddScript(gameObject, managed::ClassOf<Image>());
        auto* button = static_cast<Button*>(WidgetsBenchmarks::AddScript(gameObject, managed::ClassOf<Button>()));
        RadirEngine::UI::SpriteState sprites {sprite, sprite, sprite};
        button->SetSpriteState(sprites);
        // No fade: the benchmark engine runs no frames, so each tint applies at once.
        RadirEngine::UI::SelectableColors colours = button->GetStateColors();
        colours.m_FadeDuration = 0.0f;
        button->SetStateColors(colours);
        button->SetTransition(transition);
        buttons.push_back(button);
    }
    return buttons;
}

// One frame: every button's pointer enters on even frames and leaves on odd ones.
void RunButtonFrames(benchmark::State& state, const std::vector<Button*>& buttons)
{
    auto* pointer = RadirEngine::UI::PointerEventRecord::New(nullptr);
    bool inside = false;
    for (int warm = 0; warm < 2; ++warm, inside = !inside)
        for (Button* button : buttons)
            inside ? button->HandlePointerEnter(pointer) : button->HandlePointerExit(pointer);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        inside = !inside;
        for (Button* button : buttons)
            inside ? button->HandlePointerEnter(pointer) : button->HandlePointerExit(pointer);
    }
    CountManagedBytes(state, before, 1.0, "managedBytesPerFrame");
    state.counters["stateChangesPerFrame"] = double(buttons.size());
}

void BM_200ButtonsChangeStateBySpriteSwap(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    static const std::vector<Button*> buttons = MakeButtons(SelectableTransition::SpriteSwap);
    RunButtonFrames(state, buttons);
}
BENCHMARK(BM_200ButtonsChangeStateBySpriteSwap)->Unit(benchmark::kMicrosecond);

void BM_200ButtonsChangeStateByColourTint(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    static const std::vector<Button*> buttons = MakeButtons(SelectableTransition::ColorTint);
    RunButtonFrames(state, buttons);
}
BENCHMARK(BM_200ButtonsChangeStateByColourTint)->Unit(benchmark::kMicrosecond);
} // namespace
