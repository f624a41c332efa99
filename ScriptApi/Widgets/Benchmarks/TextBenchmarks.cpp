// 200 UI texts whose strings change every frame (layout, mesh population and batching of the
// canvas frame) against the 16.7 ms frame budget, beside the same texts unchanged, where the text
// generators answer from their caches and no mesh is rebuilt. The font is one of fixed glyphs.
#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace WidgetsBenchmarks
{
// Builds the native font field by field, then wraps it in a script object through the cached
// pointer. Size, spacing and glyphs are all set here, so text layout does not depend on a font
// file.
RadirEngine::Font* FixedFont()
{
    using TextRenderingPrivate::Font;
    auto* font = static_cast<Font*>(Object::CreateByClassID(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->m_FontSize = 14;
    font->m_LineSpacing = 16.0f;
    font->m_Ascent = 11.0f;
    // Codes 32 to 127 give 96 records; a character outside that range gets no record here.
    for (uint32_t c = 32; c < 128; ++c)
    {
        TextRenderingPrivate::CharacterInfo record;
        record.index = c;
        record.advance = 8.0f;
        // The height is negative: the rect starts at 11, the ascent, and runs down to 11 - 11 = 0.
        record.vert = Rectf(0.0f, 11.0f, 8.0f, -11.0f);
        font->m_CharacterRects.push_back(record);
    }
    // Has to follow the last push_back, since the lookup tables are built from the records present
    // at the call.
    font->RebuildLookupTables();
    auto* script = managed::New<RadirEngine::Font>();
    ScriptingObjectSetCachedPtr(script, font);
    return script;
}
} // namespace WidgetsBenchmarks

namespace
{
using RadirEngine::UI::Text;

constexpr int kTexts = 200;

// The texts are made on the first call and shared by both benchmarks, so the engine must be
// started before it. A later benchmark finds the strings that an earlier one left.
std::vector<Text*>& Labels()
{
    static std::vector<Text*> labels = []
    {
        RadirEngine::Font* font = WidgetsBenchmarks::FixedFont();
        std::vector<Text*> made;
        for (int i = 0; i < kTexts; ++i)
        {
            Radir::GameObject& drawn = WidgetsBenchmarks::Drawn(240.0f, 20.0f);
            auto* label = static_cast<Text*>(WidgetsBenchmarks::AddScript(drawn, managed::ClassOf<Text>()));
            label->SetFont(font);
            label->SetFontSize(14);
            label->SetText(managed::String::NewFromUTF8("Score 0"));
            made.push_back(label);
        }
        return made;
    }();
    return labels;
}

void Frame()
{
    RadirEngine::Canvas::SendWillRenderCanvases();
    UI::GetCanvasManager().WillRenderCanvases();
}

void BM_TwoHundredTextsChangingEveryFrame(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    std::vector<Text*>& labels = Labels();
    managed::RootedVector<managed::String*> scores[2]; // the other frame's scores live only here
    // All strings are made before the timed loop, so their creation is not measured. Text 2
    // switches between "Score 125456" and "Score 125473"; the numbers run from 123456 to 322473,
    // so each string has six digits and the same length.
    for (int i = 0; i < kTexts; ++i)
        for (int frame = 0; frame < 2; ++frame)
            scores[frame].push_back(
                managed::String::NewFromUTF8("Score " + std::to_string(1000 * i + 17 * frame + 123456)));
    // An untimed frame takes the cost of the first build out of the measurement.
    Frame();
    int frame = 0;
    for (auto _ : state)
    {
        // Flips between 0 and 1, so each SetText brings a string other than the one shown.
        frame ^= 1;
        for (int i = 0; i < kTexts; ++i)
            labels[size_t(i)]->SetText(scores[frame][size_t(i)]);
        Frame();
    }
}
BENCHMARK(BM_TwoHundredTextsChangingEveryFrame)->Unit(benchmark::kMillisecond);

void BM_TwoHundredTextsUnchanged(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    std::vector<Text*>& labels = Labels();
    Frame();
    for (auto _ : state)
    {
        for (Text* label : labels)
            Text::MarkVerticesDirtyOf(label);
        Frame();
    }
}
BENCHMARK(BM_TwoHundredTextsUnchanged)->Unit(benchmark::kMillisecond);
} // namespace
