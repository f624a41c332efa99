// One frame of a 50-control GUI panel (25 buttons, 25 labels): the layout pass, the repaint and
// a click on one button (mouse down and up through the event queue), in this engine's OnGUI pass
// and, beside it, in Dear ImGui building the same widgets (a peer of another design: it keeps its
// own window state and emits vertices and text, where this pass hands textures to the device and
// draws no text yet).
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/Tests/FakeGUIBehaviour.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

#if RADIR_BENCHMARK_WITH_IMGUI
#include <imgui.h>
#endif

// Heap calls that reach glibc: the engine's labelled heaps and the peer's allocations land here.
// Sanitizer builds keep their own allocator and count nothing.
namespace
{
std::atomic<long> s_GUIBenchMallocs {0};
} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);

extern "C" void* malloc(size_t size) noexcept
{
    s_GUIBenchMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    s_GUIBenchMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) noexcept
{
    s_GUIBenchMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
#endif

namespace
{
constexpr int kRows = 25;
constexpr float kRowHeight = 24.0f;

void QueueClick(float x, float y)
{
    for (int type : {kGUIMouseDown, kGUIMouseUp})
    {
        GUIEvent event(0);
        event.type = type;
        event.position = Vector2f(x, y);
        GetGUIEventManager().QueueEvent(event);
    }
}

void ReportPerFrame(benchmark::State& state, long mallocsBefore, int clicks)
{
    const double frames = double(state.iterations());
    state.counters["mallocs/frame"] = double(s_GUIBenchMallocs.load() - mallocsBefore) / frames;
    state.counters["clicks/frame"] = double(clicks) / frames;
}

void OnGUIPanelFrame(benchmark::State& state)
{
    CreateIMGUIModule();
    const OnGUIBehaviourCalls saved = GetOnGUIBehaviourCalls();
    SetOnGUIBehaviourCalls(FakeGUIBehaviour::Calls());
    FakeGUIBehaviour panel("panel");
    panel.noteRuns = false;
    GUIStyle button;
    GUIStyle label;
    GUIContentData content;
    int clicks = 0;
    panel.body = [&](DisplayGUIState& gui)
    {
        for (int row = 0; row < kRows; ++row)
        {
            const float y = 10.0f + float(row) * kRowHeight;
            DoGUILabel(gui, Rectf(10.0f, y, 120.0f, 20.0f), content, label);
            if (DoGUIButton(gui, Rectf(140.0f, y, 100.0f, 20.0f), content, button))
                ++clicks;
        }
    };
    GetIIMGUI()->RegisterOnGUIBehaviour(panel.node);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // Warm-up: ids made, the layer pool and the kept lists grown.
    QueueClick(150.0f, 15.0f);
    hooks.GUIInputEvents();
    hooks.GUIRenderDisplay(0);
    GetGUIEventManager().Clear();
    clicks = 0;
    const long mallocsBefore = s_GUIBenchMallocs.load();
    int row = 0;
    for (auto _ : state)
    {
        QueueClick(150.0f, 15.0f + float(row) * kRowHeight);
        row = (row + 1) % kRows;
        hooks.GUIInputEvents();
        hooks.GUIRenderDisplay(0);
        GetGUIEventManager().Clear();
    }
    ReportPerFrame(state, mallocsBefore, clicks);
    panel.node.RemoveFromList();
    SetOnGUIBehaviourCalls(saved);
    DestroyIMGUIModule();
}
BENCHMARK(OnGUIPanelFrame);

#if RADIR_BENCHMARK_WITH_IMGUI
// The same panel: a frame with the mouse pressed on one button and the next with it released, as
// the peer sees a click; both frames count as one.
void DearImGuiPanelFrame(benchmark::State& state)
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(667.0f, 700.0f);
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    int clicks = 0;
    auto frame = [&](bool pressed, float y)
    {
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = ImVec2(150.0f, y);
        io.MouseDown[0] = pressed;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 700.0f));
        ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration);
        for (int row = 0; row < kRows; ++row)
        {
            ImGui::PushID(row);
            ImGui::Text("label");
            ImGui::SameLine(140.0f);
            if (ImGui::Button("button", ImVec2(100.0f, 20.0f)))
                ++clicks;
            ImGui::PopID();
        }
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData());
    };
    frame(false, 15.0f);
    frame(false, 15.0f);
    clicks = 0;
    const long mallocsBefore = s_GUIBenchMallocs.load();
    int row = 0;
    for (auto _ : state)
    {
        const float y = 15.0f + float(row) * kRowHeight;
        row = (row + 1) % kRows;
        frame(true, y);
        frame(false, y);
    }
    ReportPerFrame(state, mallocsBefore, clicks);
    ImGui::DestroyContext();
}
BENCHMARK(DearImGuiPanelFrame);
#endif
} // namespace
