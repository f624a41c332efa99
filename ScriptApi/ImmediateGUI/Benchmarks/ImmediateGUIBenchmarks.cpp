#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Player/GUIEvent.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

// Finding a skin's style by a mixed-case name, beside a standard hash map looked up by a key
// already lower-cased (and one lower-casing it first), and event equality and hashing.
namespace
{
const char* const kNames[] = {"Button", "LABEL", "textField", "HorizontalScrollbarThumb", "verticalScrollbarUpButton",
    "Box", "ScrollView", "WINDOW"};
constexpr size_t kNameCount = std::size(kNames);

void RegisterGUIModules()
{
    RegisterImmediateGUI();
    AddEngineInternalCallRegistration(&RegisterIMGUIBindingCalls);
}
[[maybe_unused]] const bool kModulesSet = (SetBenchmarkProgramModules(&RegisterGUIModules), true);

void StartGUI()
{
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
    std::vector<managed::String*> names;
    for (const char* name : kNames)
        names.push_back(managed::String::NewFromUTF8(name));
    size_t next = 0;
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(skin->LookupStyle(names[next]));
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
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void BM_PeerUnorderedMapLowerCasedKey(benchmark::State& state)
{
    const std::unordered_map<std::string, int> table = LowerCaseTable();
    std::vector<std::string> keys;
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
        benchmark::DoNotOptimize(table.find(Lowered(names[next])));
        next = next + 1 == kNameCount ? 0 : next + 1;
    }
}
BENCHMARK(BM_PeerUnorderedMapLowerCasingFirst);

RadirEngine::Event* KeyEvent(float x, int modifiers)
{
    auto* event = managed::New<RadirEngine::Event>();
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
} // namespace
