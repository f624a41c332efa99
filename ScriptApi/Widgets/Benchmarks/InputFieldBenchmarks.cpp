// Typing 1,000 characters into an input field (each filtered, inserted and shown through a label
// refresh) beside the same inserts into a plain string; and the caret's line queries over a
// 2,000-character multi-line text.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/InputField/TextInputPlatform.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using RadirEngine::UI::InputField;
using RadirEngine::UI::InputLineKind;
using RadirEngine::UI::Text;

constexpr int kTyped = 1000;
constexpr int kLongText = 2000;

// A platform with keys and no system keyboard, so typed characters go in.
class KeysOnlyPlatform final : public RadirEngine::UI::TextInputPlatform
{
public:
    bool PopEvent(RadirEngine::UI::KeyEventRecord* /*record*/) override { return false; }
    managed::String* GetClipboard() override { return managed::String::Empty(); }
    void SetClipboard(managed::String* /*text*/) override { }
    int32_t GetPlatform() override { return 2; }
};

InputField* NewField(float width, float height, InputLineKind lineKind)
{
    static KeysOnlyPlatform platform;
    RadirEngine::UI::TextInputPlatform::Install(&platform);
    Radir::GameObject& drawn = WidgetsBenchmarks::Drawn(width, height);
    auto* field = static_cast<InputField*>(WidgetsBenchmarks::AddScript(drawn, managed::ClassOf<InputField>()));
    Radir::GameObject& labelObject = WidgetsBenchmarks::Drawn(width, height);
    auto* label = static_cast<Text*>(WidgetsBenchmarks::AddScript(labelObject, managed::ClassOf<Text>()));
    label->SetFont(WidgetsBenchmarks::FixedFont());
    label->SetFontSize(14);
    field->SetTextComponent(label);
    field->SetLineKind(lineKind);
    return field;
}

void BM_InputFieldTyping1000Characters(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    InputField* field = NewField(240.0f, 20.0f, InputLineKind::SingleLine);
    field->m_Editing = true;
    for (auto _ : state)
    {
        field->SetText(managed::String::Empty());
        for (int i = 0; i < kTyped; ++i)
        {
            InputField::AppendCharacterOf(field, char16_t(u'a' + i % 26));
            field->RefreshLabel();
        }
        benchmark::DoNotOptimize(field->m_Value);
    }
    state.SetItemsProcessed(state.iterations() * kTyped);
}
BENCHMARK(BM_InputFieldTyping1000Characters)->Unit(benchmark::kMillisecond);

// The peer: the same characters inserted at the end of a string, each insert a new copy as the
// field's immutable text is.
void BM_PlainStringInsert1000Characters(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::u16string text;
        for (int i = 0; i < kTyped; ++i)
        {
            std::u16string next = text;
            next.insert(next.size(), 1, char16_t(u'a' + i % 26));
            text.swap(next);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kTyped);
}
BENCHMARK(BM_PlainStringInsert1000Characters)->Unit(benchmark::kMillisecond);

// Moves up and down through every line of 2,000 characters in lines of 40.
void BM_InputFieldCaretQueriesOver2000Characters(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    InputField* field = NewField(400.0f, 2000.0f, InputLineKind::MultiLineNewline);
    std::u16string text;
    for (int i = 0; i < kLongText; ++i)
        text.push_back(i % 40 == 39 ? u'\n' : char16_t(u'a' + i % 26));
    field->SetText(managed::String::New(text));
    int64_t queries = 0;
    for (auto _ : state)
    {
        for (int32_t index = 0; index < kLongText; index += 37)
        {
            benchmark::DoNotOptimize(field->CharacterAbove(index, true));
            benchmark::DoNotOptimize(field->CharacterBelow(index, true));
            queries += 2;
        }
    }
    state.SetItemsProcessed(queries);
}
BENCHMARK(BM_InputFieldCaretQueriesOver2000Characters)->Unit(benchmark::kMicrosecond);
} // namespace
