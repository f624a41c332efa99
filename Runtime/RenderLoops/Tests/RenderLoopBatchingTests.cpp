// The render loops' batcher and forward pass selection, drawn on the cameras' recording device.
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes "R<name>" for a single draw and "M<name...>" for a multi-draw into a shared log.
class LoggingRenderer : public BaseRenderer
{
public:
    // The log is held by reference, so all renderers of a test write into one string and their
    // draws appear in the order they happened. The string must outlive the renderer.
    LoggingRenderer(char name, uint8_t type, bool batches, std::string& log)
        : BaseRenderer(type)
        , m_Name(name)
        , m_Batches(batches)
        , m_Log(log)
    {
    }
    void Render(int subsetIndex, const VertexChannelBinding&) override
    {
        m_Log += std::string("R") + m_Name + " ";
        // The subset does not show in the log, so it is kept here for the test that checks it.
        // RenderMultiple leaves it alone, so -1 means no single draw has happened.
        renderedSubset = subsetIndex;
    }
    bool SupportsBatching() const override { return m_Batches; }
    // The batcher calls this on one renderer for the whole run, so the names come from the
    // instances and not from m_Name. The cast holds because these tests queue no other renderer
    // class.
    void RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding&) override
    {
        m_Log += "M";
        for (int i = 0; i < count; ++i)
            m_Log += static_cast<LoggingRenderer*>(instances[i].renderer)->m_Name;
        m_Log += " ";
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    void UpdateTransformInfo() override { }

    int renderedSubset = -1;

private:
    char m_Name;
    bool m_Batches;
    std::string& m_Log;
};

struct BatchDraw
{
    char renderer;
    int pass; // 0 or 1: which of two passes was applied
};

struct BatchingCase
{
    const char* name;
    std::vector<BatchDraw> draws;
    // The whole log of the case, including the space that ends each entry.
    const char* expected;
};

// a, b, c: sprites; m: a batchable renderer of another type; n: a sprite that cannot batch.
TEST(RenderNodeBatcher, JoinsOnlyConsecutiveBatchableDrawsOfOnePassAndOneRendererType)
{
    // In the last row a and b are pending when n arrives. n cannot batch, so the pending pair is
    // drawn first as "Mab ", then n as "Rn ", and c stays pending until Flush draws it alone as
    // "Rc ".
    const BatchingCase cases[] = {
        {"one pass", {{'a', 0}, {'b', 0}, {'c', 0}}, "Mabc "},
        {"alone", {{'a', 0}}, "Ra "},
        {"pass change breaks", {{'a', 0}, {'b', 1}, {'c', 1}}, "Ra Mbc "},
        {"types never mix", {{'a', 0}, {'m', 0}, {'b', 0}}, "Ra Rm Rb "},
        {"unbatchable flushes first", {{'a', 0}, {'b', 0}, {'n', 0}, {'c', 0}}, "Mab Rn Rc "},
    };
    for (const BatchingCase& test : cases)
    {
        std::string log;
        LoggingRenderer a('a', kRendererTypeSprite, true, log);
        LoggingRenderer b('b', kRendererTypeSprite, true, log);
        LoggingRenderer c('c', kRendererTypeSprite, true, log);
        LoggingRenderer m('m', kRendererTypeMesh, true, log);
        LoggingRenderer n('n', kRendererTypeSprite, false, log);
        // Both passes get channels[0] below, so the pass pointer is the one thing that differs
        // between them. The pointers are just two distinct addresses with no pass behind them,
        // which relies on the batcher comparing them without reading through them.
        const VertexChannelBinding channels[2] = {};
        // Two passes with equal channel bindings still differ.
        const ShaderDef::Pass* passes[2] = {
            reinterpret_cast<const ShaderDef::Pass*>(&channels[0]), reinterpret_cast<const ShaderDef::Pass*>(&log)};
        {
            // The inner scope ends the batcher before the log is compared, so a draw made by its
            // destructor would show up as an extra entry.
            RenderNodeBatcher batcher;
            for (const BatchDraw& draw : test.draws)
            {
                LoggingRenderer& renderer = draw.renderer == 'a' ? a
                    : draw.renderer == 'b'                       ? b
                    : draw.renderer == 'c'                       ? c
                    : draw.renderer == 'm'                       ? m
                                                                 : n;
                batcher.AddRenderer(renderer, RendererDrawData(), 0, passes[draw.pass], channels[0]);
            }
            batcher.Flush();
            // An empty batcher after Flush also rules out a draw that was logged but left in the
            // queue to be drawn again.
            EXPECT_EQ(batcher.GetPendingCount(), 0);
        }
        EXPECT_EQ(log, test.expected) << test.name;
    }
}

// a is pending when x is drawn at once. Had the immediate draw flushed the queue, the log would
// read "Ra Rx Rb "; instead x comes first and b still joins a.
TEST(RenderNodeBatcher, DrawingNowLeavesThePendingDrawsInPlace)
{
    std::string log;
    LoggingRenderer a('a', kRendererTypeSprite, true, log);
    LoggingRenderer b('b', kRendererTypeSprite, true, log);
    LoggingRenderer now('x', kRendererTypeSprite, true, log);
    const VertexChannelBinding channels = {};
    RenderNodeBatcher batcher;
    batcher.AddRenderer(a, RendererDrawData(), 0, nullptr, channels);
    batcher.RenderRendererNow(now, RendererDrawData(), 0, channels);
    batcher.AddRenderer(b, RendererDrawData(), 0, nullptr, channels);
    batcher.Flush();
    EXPECT_EQ(log, "Rx Mab ");
}

// A batch that ends with one draw draws it alone, with the subset it was added with.
TEST(RenderNodeBatcher, ALoneDrawKeepsTheSubsetItWasAddedWith)
{
    std::string log;
    LoggingRenderer a('a', kRendererTypeSprite, true, log);
    const VertexChannelBinding channels = {};
    RenderNodeBatcher batcher;
    // Subset 3 differs from both the initial -1 and a default of 0, so the check fails if the
    // single-draw path loses the index or makes one up.
    batcher.AddRenderer(a, RendererDrawData(), 3, nullptr, channels);
    batcher.Flush();
    EXPECT_EQ(log, "Ra ");
    EXPECT_EQ(a.renderedSubset, 3);
}

// Light modes: 0 always, 1 vertex, 2 vertex lightmapped, 3 vertex RGBM lightmapped, 4 forward
// base, 5 forward add.
TEST(ForwardRenderLoop, PassEligibilityFollowsLightModeLightmapsAndLights)
{
    // The table rows fill these fields by position, so their order here and the order of the
    // columns must change together. Several neighbours are bools, and a swap would compile without
    // complaint.
    struct Case
    {
        int lightMode;
        bool lightmapped, rgbm, vertexLit, pixelLights, softVegetationPass;
        bool expected;
    };
    // Rows come in near pairs that differ in one input. An additive pass turns eligible once there
    // are pixel lights; a vertex pass needs a vertex-lit object without a lightmap; the two
    // lightmapped vertex modes split on RGBM; and a vertex-lit object rejects the forward base
    // pass.
    const Case cases[] = {
        {ShaderDef::kLightModeAlways, false, false, false, false, false, true},
        {ShaderDef::kLightModeForwardBase, false, false, false, false, false, true},
        {ShaderDef::kLightModeForwardAdd, false, false, false, false, false, false},
        {ShaderDef::kLightModeForwardAdd, false, false, false, true, false, true},
        {ShaderDef::kLightModeVertex, false, false, false, false, false, false},
        {ShaderDef::kLightModeVertex, false, false, true, false, false, true},
        {ShaderDef::kLightModeVertex, true, false, true, false, false, false},
        {ShaderDef::kLightModeVertexLM, true, false, true, false, false, true},
        {ShaderDef::kLightModeVertexLM, true, true, true, false, false, false},
        {ShaderDef::kLightModeVertexLMRGBM, true, true, true, false, false, true},
        {ShaderDef::kLightModeForwardBase, false, false, true, false, false, false},
        {ShaderDef::kLightModeAlways, false, false, false, false, true, false},
    };
    for (const Case& test : cases)
    {
        // The first argument is the soft vegetation setting, off for the whole table, so the last
        // row fails although its light mode is otherwise eligible.
        EXPECT_EQ(IsForwardPassEligible(false, test.softVegetationPass, test.lightMode, test.lightmapped, test.rgbm,
                      test.vertexLit, test.pixelLights),
            test.expected)
            << "light mode " << test.lightMode << " lightmapped " << test.lightmapped << " rgbm " << test.rgbm
            << " vertex-lit " << test.vertexLit << " pixel lights " << test.pixelLights;
    }
    // The last row's inputs again with the setting on, which makes the same pass eligible.
    EXPECT_TRUE(IsForwardPassEligible(true, true, ShaderDef::kLightModeAlways, false, false, false, false));
}

// The expected results fit a magnitude rounded up to sixteenths with the sign kept apart. 0.01 and
// 0.05 are 0.16 and 0.8 sixteenths and both round to 1, 0.07 is 1.12 and rounds to 2, and exactly
// 0 stays 0, so even 0.01 differs from it.
TEST(ForwardRenderLoop, PassStateKeyTellsLodFadesApartBySignAndSixteenths)
{
    PassStateKey a;
    PassStateKey b;
    const struct
    {
        float first, second;
        bool changed;
    } cases[] = {{0.0f, 0.0f, false}, {0.0f, 0.01f, true}, {0.01f, 0.05f, false}, {0.05f, 0.07f, true},
        {-0.5f, -0.5f, false}, {-0.5f, -0.5001f, true}, {-0.1f, 0.1f, true}};
    for (const auto& test : cases)
    {
        a.lodFade = test.first;
        b.lodFade = test.second;
        EXPECT_EQ(PassStateKeyChanged(a, b), test.changed) << test.first << " vs " << test.second;
    }
    // The last row left the fades at -0.1 and 0.1, so b is made equal to a again; otherwise the
    // fade would hide whether the subshader is compared.
    b = a;
    // The top bit of the 16-bit field is set, so a comparison that packs the subshader into fewer
    // bits would miss the change.
    b.subshader = uint16_t(a.subshader | 0x8000);
    EXPECT_TRUE(PassStateKeyChanged(a, b));
}

TEST(ForwardRenderLoop, PassStateKeyMatchesSheetsByTheirValuesNotTheirAddress)
{
    // Hashing comes last because the stored hash does not follow later changes to the sheet, as
    // the stale sheet shows.
    const auto fill = [](ShaderPropertySheet& sheet, int32_t texture, float size) {
        sheet.SetTextureID(11, texture, 2);
        sheet.SetVector(12, Vector4f(size, size, 1, 1), false);
        sheet.ComputeHash();
    };
    ShaderPropertySheet first(kMemShader);
    ShaderPropertySheet same(kMemShader);
    ShaderPropertySheet otherTexture(kMemShader);
    ShaderPropertySheet otherSize(kMemShader);
    ShaderPropertySheet stale(kMemShader);
    fill(first, 7, 0.5f);
    fill(same, 7, 0.5f);
    fill(otherTexture, 9, 0.5f);
    fill(otherSize, 7, 0.25f);
    fill(stale, 7, 0.5f);
    // Changed after hashing: the hash still says 7, 0.5.
    stale.SetTextureID(11, 9, 2);
    // The key takes the hash the sheet already stores and does not compute it anew, so the stale
    // sheet gets the same hash as the first one. No sheet gives hash 0.
    const auto key = [](const ShaderPropertySheet* properties) {
        PassStateKey made;
        made.customProperties = properties;
        made.customPropertiesHash = properties != nullptr ? properties->GetHash() : 0;
        return made;
    };
    const struct
    {
        const char* name;
        const ShaderPropertySheet* other;
        // For the stale sheet the hashes agree while texture 9 stands against 7, so equal hashes
        // alone must not count as a match: the values have to be compared too.
        bool changed;
    } cases[] = {{"the same sheet", &first, false}, {"equal values", &same, false},
        {"another texture", &otherTexture, true}, {"another vector", &otherSize, true},
        {"a hash that no longer tells", &stale, true}, {"no sheet", nullptr, true}};
    for (const auto& test : cases)
    {
        // Both orders are checked, since a comparison that looks at just one side's sheet could
        // pass one way and fail the other, above all against null.
        EXPECT_EQ(PassStateKeyChanged(key(&first), key(test.other)), test.changed) << test.name;
        EXPECT_EQ(PassStateKeyChanged(key(test.other), key(&first)), test.changed) << test.name;
    }
}
} // namespace

namespace
{
// The node callbacks are plain function pointers and cannot capture the test's log, so they reach
// it through this pointer. It must be set before a node with these callbacks draws.
std::string* g_NodeLog = nullptr;

void LogNodeDraw(const RenderNodeQueue&, int nodeIndex, const VertexChannelBinding&, int)
{
    *g_NodeLog += "N" + std::to_string(nodeIndex) + " ";
}

// Indices are written without separators, which stays readable because the queue has five nodes, 0
// to 4.
void LogNodeRun(const RenderNodeQueue&, const RenderNodeBatchItem* items, int count, const VertexChannelBinding&, bool)
{
    *g_NodeLog += "D";
    for (int i = 0; i < count; ++i)
        *g_NodeLog += std::to_string(items[i].nodeIndex);
    *g_NodeLog += " ";
}
} // namespace

// Nodes 0-2 batch and draw through their own callbacks; node 3 cannot batch; node 4 has no
// callbacks and draws through its renderer; renderer 'c' is added without a node.
TEST(RenderNodeBatcher, NodesBatchThroughTheirOwnCallbacksAndNeverJoinRenderers)
{
    std::string log;
    g_NodeLog = &log;
    LoggingRenderer a('a', kRendererTypeMesh, true, log);
    LoggingRenderer b('b', kRendererTypeMesh, true, log);
    LoggingRenderer c('c', kRendererTypeMesh, true, log);
    RenderNodeQueue queue;
    for (int i = 0; i < 5; ++i)
    {
        // The reference is used just until the next AddNode call, so it does not matter whether
        // the queue moves its nodes when it grows.
        RenderNode& node = queue.GetNode(queue.AddNode());
        node.rendererType = kRendererTypeMesh;
        // Even nodes get renderer a and odd ones b. Node 4 therefore draws through a, and adding
        // it twice gives "Maa ".
        node.renderer = i % 2 == 0 ? &a : &b;
        node.flags = i == 3 ? 0 : kRenderNodeCanBatch;
        if (i < 4)
        {
            node.drawCallback = &LogNodeDraw;
            node.drawMultipleCallback = &LogNodeRun;
        }
    }
    const struct
    {
        const char* name;
        std::vector<int> nodes; // -1: renderer c
        // With -1 between nodes 1 and 2, the pending run is drawn as "D01 ", c as "Rc " and node 2
        // as "N2 ", although all of them share the pass, the renderer type and the channels.
        const char* expected;
    } cases[] = {
        {"a run of nodes", {0, 1, 2}, "D012 "},
        {"one node alone", {1}, "N1 "},
        {"an unbatchable node flushes first", {0, 1, 3, 2}, "D01 N3 N2 "},
        {"nodes and renderers apart", {0, 1, -1, 2}, "D01 Rc N2 "},
        {"no callbacks: the renderer's", {4, 4}, "Maa "},
    };
    const VertexChannelBinding channels = {};
    for (const auto& test : cases)
    {
        log.clear();
        {
            // There is no Flush call here: the expected logs require the batcher's destructor to
            // draw what is still pending, so the scope must close before the comparison.
            RenderNodeBatcher batcher;
            // Nodes are added by index alone, so the batcher needs the queue before the first
            // AddRenderNode.
            batcher.SetRenderNodes(&queue);
            for (int node : test.nodes)
            {
                if (node < 0)
                    batcher.AddRenderer(c, RendererDrawData(), 0, nullptr, channels);
                else
                    batcher.AddRenderNode(node, 0, nullptr, channels);
            }
        }
        EXPECT_EQ(log, test.expected) << test.name;
    }
    log.clear();
    {
        RenderNodeBatcher batcher;
        batcher.SetRenderNodes(&queue);
        batcher.AddRenderNode(0, 0, nullptr, channels);
        // Node 2 is drawn at once while node 0 waits, so its entry comes first and node 1 still
        // joins node 0.
        batcher.RenderNodeNow(2, 0, channels);
        batcher.AddRenderNode(1, 0, nullptr, channels);
    }
    EXPECT_EQ(log, "N2 D01 ");
    // The log is local to this test, so the global must not keep its address.
    g_NodeLog = nullptr;
}
