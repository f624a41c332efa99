// A head-up display frame's timer text, built through the allocation-free number text into the
// label's reused strings, beside formatting the same seconds and hundredths with std::to_chars into
// a fixed buffer.
#include "Game/Flow/Screens/NumberText.h"
#include "Game/Flow/Screens/TimerDisplay.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Tests/LevelBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Canvas/CanvasRegistration.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Texturing/TexturingRegistration.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// The label's text element needs the canvas and font modules; they join the program's engine
// before whichever benchmark starts it first.
void RegisterHudModules()
{
    RegisterTexturing();
    RegisterMaterials();
    RegisterCameras();
    RegisterMeshRendering();
    RegisterCanvas();
    RegisterFonts();
}

[[maybe_unused]] const bool s_HudModules = (SetBenchmarkProgramModules(&RegisterHudModules), true);

constexpr float kHudFrameSeconds = 1.0f / 60.0f;
constexpr float kHudStartSeconds = 7.0f;

Game::TimerDisplay* MakeTimer()
{
    GameTests::LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
    CoreString error;
    Radir::GameObject* holder = CreateGameObject("timer", "Transform", nullptr);
    Radir::GameObject* label = CreateGameObject("timer label", "RectTransform", "CanvasRenderer", nullptr);
    auto* timer = static_cast<MonoBehaviour*>(
        AddComponent(*holder, MonoBehaviour::kClassID, managed::ClassOf<Game::TimerDisplay>(), &error));
    auto* text = static_cast<MonoBehaviour*>(
        AddComponent(*label, MonoBehaviour::kClassID, managed::ClassOf<RadirEngine::UI::Text>(), &error));
    if (timer == nullptr || text == nullptr)
        std::abort();
    auto* display = static_cast<Game::TimerDisplay*>(timer->GetInstance());
    display->label = static_cast<RadirEngine::UI::Text*>(text->GetInstance());
    return display;
}

void BM_HudTimerFrame(benchmark::State& state)
{
    static Game::TimerDisplay* timer = MakeTimer();
    float seconds = kHudStartSeconds;
    timer->SetTime(seconds);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        seconds += kHudFrameSeconds;
        timer->SetTime(seconds);
        benchmark::DoNotOptimize(timer->label->m_Text);
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_HudTimerFrame);

// The text alone, built in the builder as the timer builds it (no label): where the frame's time
// goes.
void BM_NumberTextTimerText(benchmark::State& state)
{
    static Game::TimerDisplay* timer = MakeTimer();
    managed::StringBuilder* builder = timer->builder;
    float seconds = kHudStartSeconds;
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        seconds += kHudFrameSeconds;
        const int64_t total = std::llrint(double(seconds) * 100.0);
        builder->Clear();
        if (total / 100 <= 9)
            builder->Append(u'0');
        Game::NumberText::AppendInt(builder, int32_t(total / 100));
        builder->Append(u'.');
        if (total % 100 <= 9)
            builder->Append(u'0');
        Game::NumberText::AppendInt(builder, int32_t(total % 100));
        benchmark::DoNotOptimize(builder->chars);
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_NumberTextTimerText);

// Peer: the same text, rounded the same way, written by the standard formatter into a fixed buffer.
void BM_ToCharsTimerText(benchmark::State& state)
{
    char buffer[24];
    float seconds = kHudStartSeconds;
    for (auto _ : state)
    {
        seconds += kHudFrameSeconds;
        const long long total = std::llrint(double(seconds) * 100.0);
        const long long whole = total / 100;
        const long long hundredths = total % 100;
        char* at = buffer;
        if (whole <= 9)
            *at++ = '0';
        at = std::to_chars(at, buffer + sizeof(buffer), whole).ptr;
        *at++ = '.';
        if (hundredths <= 9)
            *at++ = '0';
        at = std::to_chars(at, buffer + sizeof(buffer), hundredths).ptr;
        benchmark::DoNotOptimize(buffer);
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_ToCharsTimerText);
} // namespace
