// A shadow plus an outline over 1,000 quads (6,000 triangle-stream records become 60,000) beside a
// plain copy of the same vertex stream into a preallocated std::vector, five times over.
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/Benchmarks/WidgetsBenchmarkStart.h"
#include "ScriptApi/Widgets/Effects/Outline.h"
#include "ScriptApi/Widgets/Effects/ShadowEffect.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using RadirEngine::UIVertex;
using RadirEngine::UI::Outline;
using RadirEngine::UI::ShadowEffect;
using RadirEngine::UI::VertexHelper;

// Each quad is two triangles, so 1,000 quads make a stream of 6,000 records.
constexpr int32_t kQuads = 1000;

// Rewrites the helper with 10 x 10 quads spaced 12 apart, 40 to a row. The index arithmetic relies
// on the clear and on exactly four vertices per quad: quad 41 sits at (12, 12) and starts at
// vertex 164.
void FillQuads(VertexHelper* helper)
{
    helper->Clear();
    const RadirEngine::Color32 colour {255, 255, 255, 200};
    for (int32_t q = 0; q < kQuads; ++q)
    {
        const float x = float(q % 40) * 12.0f;
        const float y = float(q / 40) * 12.0f;
        const int32_t first = q * 4;
        helper->AddVert({x, y, 0}, colour, {0, 0});
        helper->AddVert({x, y + 10, 0}, colour, {0, 1});
        helper->AddVert({x + 10, y + 10, 0}, colour, {1, 1});
        helper->AddVert({x + 10, y, 0}, colour, {1, 0});
        helper->AddTriangle(first, first + 1, first + 2);
        helper->AddTriangle(first + 2, first + 3, first);
    }
}

// Adds the effect as a script on the object; the class asked for and the cast come from the same
// template argument, so they cannot disagree.
template<class Effect> Effect* EffectOn(Radir::GameObject& gameObject)
{
    return static_cast<Effect*>(WidgetsBenchmarks::AddScript(gameObject, managed::ClassOf<Effect>()));
}

void BM_ShadowAndOutlineThousandQuads(benchmark::State& state)
{
    WidgetsBenchmarks::StartWidgetsEngine();
    static Radir::GameObject* host = CreateGameObject("Effects", "RectTransform", nullptr);
    static ShadowEffect* shadow = EffectOn<ShadowEffect>(*host);
    static Outline* outline = EffectOn<Outline>(*host);
    static VertexHelper* helper = VertexHelper::New();
    FillQuads(helper);
    // The order matters for the load: the shadow doubles 6,000 records to 12,000, and the outline
    // then turns those into five times as many, 60,000.
    shadow->ModifyMesh(helper);
    outline->ModifyMesh(helper); // sizes the pooled lists once
    // Marked after the warm-up pass, so the first growth of the lists is not counted. The refills
    // inside the loop are counted, although they are not timed.
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
    {
        state.PauseTiming();
        // The effects change the mesh in place, so each pass needs the plain quads back; without
        // this the next pass would start from the 60,000 records of the last one.
        FillQuads(helper);
        state.ResumeTiming();
        shadow->ModifyMesh(helper);
        outline->ModifyMesh(helper);
        benchmark::DoNotOptimize(helper->get_currentVertCount());
    }
    CountManagedBytes(state, before);
    state.counters["records"] = double(helper->get_currentVertCount());
}
BENCHMARK(BM_ShadowAndOutlineThousandQuads)->Unit(benchmark::kMicrosecond);

// The peer: the same 6,000-record triangle stream copied ten times into a preallocated vector (the
// records the two effects write), with the offsets and flat colours applied.
void BM_PlainCopyOfTheVertexStream(benchmark::State& state)
{
    std::vector<UIVertex> stream(6 * kQuads);
    for (size_t i = 0; i < stream.size(); ++i)
        stream[i].position = {float(i % 7), float(i % 11), 0.0f};
    std::vector<UIVertex> out;
    // Room for all ten copies, 60,000 records, is taken up front, and clearing keeps it, so no
    // reallocation enters the timing.
    out.reserve(stream.size() * 10);
    for (auto _ : state)
    {
        out.clear();
        for (int copy = 0; copy < 10; ++copy)
            for (const UIVertex& vertex : stream)
            {
                UIVertex shifted = vertex;
                shifted.position.x += float(copy);
                // The product is formed in int before the division, so it neither overflows a byte
                // nor loses the fraction early: alpha 255 becomes 127.
                shifted.color = {0, 0, 0, uint8_t(vertex.color.a * 127 / 255)};
                out.push_back(shifted);
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["records"] = double(out.size());
}
BENCHMARK(BM_PlainCopyOfTheVertexStream)->Unit(benchmark::kMicrosecond);
} // namespace
