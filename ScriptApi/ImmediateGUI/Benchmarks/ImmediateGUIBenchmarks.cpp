/*
 * Times style lookup, event comparison and automatic layout of the immediate-mode GUI, with
 * standard containers and Dear ImGui as yardsticks. The modules to register are set during static
 * initialisation, and StartGUI later starts the engine and the GUI module once, when a benchmark
 * first needs them. Benchmarks that run managed code take an allocation mark after their setup, so
 * that only the timed loop is counted. The panel benchmarks share one panel, made on first use,
 * and run a layout pass before that mark.
 */
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Player/GUIEvent.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayout.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"

#if RADIR_BENCHMARK_WITH_IMGUI
#include <imgui.h>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

// Finding a skin's style by a mixed-case name, beside a standard hash map looked up by a key
// already lower-cased (and one lower-casing it first), event equality and hashing, and a
// 50-control panel placed by the automatic layout beside Dear ImGui laying out the same widgets.
namespace
{
const char* const kNames[] = {"Button", "LABEL", "textField", "HorizontalScrollbarThumb", "verticalScrollbarUpButton",
    "Box", "ScrollView", "WINDOW"};
constexpr size_t kNameCount = std::size(kNames);

// The program has no display: the layout lays its panels out on a screen of 400 x 1400 points.
int32_t PanelScreenWidth()
{
    return 400;
}
int32_t PanelScreenHeight()
{
    return 1400;
}
void RegisterPanelScreen()
{
    // The address is passed without its type, so the function's signature has to match what the
    // managed side calls.
    managed::InternalCalls::Add("RadirEngine.Screen::get_width", reinterpret_cast<const void*>(&PanelScreenWidth));
    managed::InternalCalls::Add("RadirEngine.Screen::get_height", reinterpret_cast<const void*>(&PanelScreenHeight));
}

void RegisterGUIModules()
{
    RegisterImmediateGUI();
    AddEngineInternalCallRegistration(&RegisterIMGUIBindingCalls);
    AddEngineInternalCallRegistration(&RegisterPanelScreen);
}
// The comma expression makes the call while statics are initialised and yields true just to have a
// value to store. The registration function is thus set before any benchmark can call StartGUI.
[[maybe_unused]] const bool kModulesSet = (SetBenchmarkProgramModules(&RegisterGUIModules), true);

void StartGUI()
{
    // Several benchmarks call this, and the library may run each benchmark function more than
    // once, so the start-up is guarded to happen once per process.
    static bool started = false;
    if (started)
        return;
    started = true;
    StartEngineForBenchmarks();
    CreateIMGUIModule();
}

void BM_SkinGetStyleMixedCase(benchmark::State& state)
{
    StartGUI();
    auto* skin = managed::New<RadirEngine::GUISkin>();
    skin->OnEnable();
    // Rooted because the collector does not scan the C++ heap, where a plain vector would keep its
    // elements.
    managed::RootedVector<managed::String*> names;
    for (const char* name : kNames)
        names.push_back(managed::String::NewFromUTF8(name));
    size_t next = 0;
    // Taken after the skin and the names are made, so their memory is not counted.
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(skin->LookupStyle(names[next]));
        // Steps from 0 to 7 and back to 0, so the lookups go round all eight names.
        next = next + 1 == kNameCount ? 0 : next + 1;
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_SkinGetStyleMixedCase);

std::unordered_map<std::string, int> LowerCaseTable()
{
    std::unordered_map<std::string, int> table;
    for (int32_t index = 0; index < RadirEngine::GUISkin::kBuiltInStyleCount; ++index)
        table.emplace(RadirEngine::GUISkin::BuiltInKey(index), index);
    return table;
}

std::string Lowered(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void BM_PeerUnorderedMapLowerCasedKey(benchmark::State& state)
{
    const std::unordered_map<std::string, int> table = LowerCaseTable();
    std::vector<std::string> keys;
    // Lower-casing happens before the loop, so only hashing and comparing are timed.
    for (const char* name : kNames)
        keys.push_back(Lowered(name));
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(table.find(keys[next]));
        next = next + 1 == kNameCount ? 0 : next + 1;
    }
}
BENCHMARK(BM_PeerUnorderedMapLowerCasedKey);

void BM_PeerUnorderedMapLowerCasingFirst(benchmark::State& state)
{
    const std::unordered_map<std::string, int> table = LowerCaseTable();
    std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    size_t next = 0;
    for (auto _ : state)
    {
        // Lowered takes its text by value, so each iteration pays for a copy as well as the
        // lower-casing, and the names keep their mixed case for the next round.
        benchmark::DoNotOptimize(table.find(Lowered(names[next])));
        next = next + 1 == kNameCount ? 0 : next + 1;
    }
}
BENCHMARK(BM_PeerUnorderedMapLowerCasingFirst);

RadirEngine::Event* KeyEvent(float x, int modifiers)
{
    auto* event = managed::New<RadirEngine::Event>();
    // The managed event holds a pointer to a native record; the fields are written straight into
    // that record.
    GUIEvent& record = *static_cast<GUIEvent*>(event->m_Ptr);
    record.type = RadirEngine::Event::kKeyDown;
    record.keyCode = 97;
    record.position = Vector2f(x, 5.0f);
    record.modifiers = modifiers;
    return event;
}

void BM_EventEqualityAndHash(benchmark::State& state)
{
    StartGUI();
    RadirEngine::Event* a = KeyEvent(10.0f, 1);
    // 1 | 32 is 33, so the two events differ in a single modifier bit and nothing else.
    RadirEngine::Event* b = KeyEvent(10.0f, 1 | 32);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(a->Equals(b));
        benchmark::DoNotOptimize(a->GetHashCode());
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_EventEqualityAndHash);

// The panel: 25 rows of a label and a button in a vertical group, all placed by the layout.
constexpr int kPanelRows = 25;

// Kept in a static, where the collector looks for references (the C++ heap it does not scan).
struct Panel
{
    BehaviourControlIds ids;
    RadirEngine::GUISkin* skin = nullptr;
    managed::ArrayOf<RadirEngine::GUIContent*>* labels = nullptr;
    managed::ArrayOf<RadirEngine::GUIContent*>* buttons = nullptr;
    int clicks = 0;

    void Make()
    {
        skin = managed::New<RadirEngine::GUISkin>();
        skin->OnEnable();
        // The contents sit in managed arrays, so the collector reaches them through the panel's
        // two references.
        labels = managed::ArrayOf<RadirEngine::GUIContent*>::New(kPanelRows);
        buttons = managed::ArrayOf<RadirEngine::GUIContent*>::New(kPanelRows);
        for (int row = 0; row < kPanelRows; ++row)
        {
            labels->Data()[row] = MakeContent(("label " + std::to_string(row)).c_str());
            buttons->Data()[row] = MakeContent("button");
        }
    }
    static RadirEngine::GUIContent* MakeContent(const char* text)
    {
        auto* content = managed::New<RadirEngine::GUIContent>();
        content->set_text(managed::String::NewFromUTF8(text));
        return content;
    }
    // One pass of the owner's GUI code on an event of the type, as the native pass runs it.
    void Pass(int type)
    {
        RadirEngine::Event::Internal_MakeMasterEventCurrent(0);
        DisplayGUIState& state = GetDisplayGUIState(0);
        GUIEvent& event = *static_cast<GUIEvent*>(RadirEngine::Event::GetCurrent()->m_Ptr);
        event.type = type;
        // Both coordinates are negative, which puts the pointer outside a screen that starts at
        // the origin. The Dear ImGui benchmark uses the same position.
        event.position = Vector2f(-10.0f, -10.0f);
        // The clip stack, the behaviour's GUI and the utility's GUI are opened in this order and
        // closed in reverse below; a begin added here needs its end at the mirrored place.
        state.clipStack.BeginPass(event);
        state.BeginBehaviourGUI(ids);
        RadirEngine::GUIUtility::BeginGUI(0, 1, 1);
        RadirEngine::GUI::ApplySkin(skin);
        RadirEngine::GUILayout::BeginVerticalGroup(nullptr);
        // A layout pass records entries that the repaint takes back in order, so both kinds of
        // pass must make the same calls in the same sequence.
        for (int row = 0; row < kPanelRows; ++row)
        {
            RadirEngine::GUILayout::LabelWithContent(labels->Data()[row], skin->m_label, nullptr);
            if (RadirEngine::GUILayout::ButtonWithContent(buttons->Data()[row], skin->m_button, nullptr))
                ++clicks;
        }
        RadirEngine::GUILayout::EndVerticalGroup();
        RadirEngine::GUIUtility::EndGUI(1);
        state.EndBehaviourGUI();
        state.clipStack.EndPass(event);
    }
};

Panel& ThePanel()
{
    // Comes first because Make creates managed objects, which need the started runtime.
    StartGUI();
    static Panel panel;
    if (panel.skin == nullptr)
        panel.Make();
    return panel;
}

// A frame of the panel: its layout event, then its repaint.
void BM_GUILayoutPanelFrame(benchmark::State& state)
{
    Panel& panel = ThePanel();
    // One layout pass before the mark keeps first-use allocations out of the count.
    panel.Pass(RadirEngine::Event::kLayout);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        // Layout has to precede the repaint, which draws at the places worked out here.
        panel.Pass(RadirEngine::Event::kLayout);
        panel.Pass(RadirEngine::Event::kRepaint);
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_GUILayoutPanelFrame);

// The repaint alone replays the recorded entries: no managed allocation. The outermost group's
// cursor is put back as a new layout event's tree would start (nested groups rewind themselves).
void BM_GUILayoutPanelRepaintReplay(benchmark::State& state)
{
    Panel& panel = ThePanel();
    panel.Pass(RadirEngine::Event::kLayout);
    // Fetched after the layout pass, since it belongs to that pass's tree. Another layout pass
    // inside the loop could leave this pointer on a tree no longer in use.
    RadirEngine::LayoutGroup* outermost = RadirEngine::GUILayoutUtility::SelectLayoutCache(1, false)->topLevel;
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        outermost->RewindCursor();
        panel.Pass(RadirEngine::Event::kRepaint);
    }
    CountManagedBytes(state, before);
}
BENCHMARK(BM_GUILayoutPanelRepaintReplay);

#if RADIR_BENCHMARK_WITH_IMGUI
// The same 50 widgets, stacked by the peer's own layout, one frame per iteration.
void BM_PeerDearImGuiPanelFrame(benchmark::State& state)
{
    // Created and destroyed within the function, so each run of the benchmark starts with a fresh
    // context.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The same area that the registered screen calls report to the other panel.
    io.DisplaySize = ImVec2(400.0f, 1400.0f);
    // A null name keeps Dear ImGui from loading or saving its settings file.
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Called for its side effect of building the font atlas, which NewFrame needs when no renderer
    // backend has done so. The pixels are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    int clicks = 0;
    for (auto _ : state)
    {
        // No platform backend runs here, so the frame time and the pointer are set by hand each
        // frame.
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = ImVec2(-10.0f, -10.0f);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 1400.0f));
        ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration);
        for (int row = 0; row < kPanelRows; ++row)
        {
            // Dear ImGui derives a button's identity from its label, and every label here is
            // "button". Pushing the row number tells the 25 buttons apart.
            ImGui::PushID(row);
            ImGui::Text("label %d", row);
            if (ImGui::Button("button"))
                ++clicks;
            ImGui::PopID();
        }
        ImGui::End();
        // Ends the frame and builds the draw data read next, so an iteration covers output as well
        // as layout.
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData());
    }
    // Keeps the click count, and with it the result of each button, from being optimised away.
    benchmark::DoNotOptimize(clicks);
    ImGui::DestroyContext();
}
BENCHMARK(BM_PeerDearImGuiPanelFrame);
#endif
} // namespace
