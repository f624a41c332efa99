// The replacement and depth passes on the cameras' recording device: which slots become entries,
// their keys and order, and what the draw bodies draw.
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/RenderLoops/DepthPass.h"
#include "Runtime/RenderLoops/ReplacementPass.h"
#include "Runtime/RenderLoops/Tests/NullGlslProgram.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Logs "<name>/<slot>" per draw, "M<names>" per batch.
class SlotLogRenderer : public BaseRenderer
{
public:
    // The log is held by reference, so it has to outlive the renderer. The fixture passes its own
    // m_Log, which lets draws from several renderers land in one list in the order they happen.
    SlotLogRenderer(std::string name, std::vector<InstanceID> materials, std::vector<std::string>& log)
        : BaseRenderer(kRendererTypeSprite)
        , m_Name(std::move(name))
        , m_Materials(std::move(materials))
        , m_Log(log)
    {
    }
    void Render(int subset, const VertexChannelBinding&) override
    {
        m_Log.push_back(m_Name + "/" + std::to_string(subset));
    }
    bool SupportsBatching() const override { return m_Batches; }
    // Logs one entry per call whatever the count, so the number of entries shows how the nodes
    // were grouped: a, b and c in one batch give "Mabc", while three single draws give "a/0",
    // "b/0", "c/0".
    void RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding&) override
    {
        std::string entry = "M";
        // The cast is unchecked and holds because the fixture puts nothing but SlotLogRenderer
        // objects into the culling output.
        for (int i = 0; i < count; ++i)
            entry += static_cast<SlotLogRenderer*>(instances[i].renderer)->m_Name;
        m_Log.push_back(entry);
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    // The index is not range-checked and must stay below GetMaterialCount(). An id of 0 in the
    // list plays the part of a slot whose material is missing.
    InstanceID GetMaterialInstanceID(int index) const override { return m_Materials[size_t(index)]; }
    void UpdateTransformInfo() override { }
    uint16_t GetSortingFudge() const override { return m_Fudge; }
    void SetShadowsOnly() { m_ShadowCastingMode = 3; }
    void SetSortKey(uint32_t key) { m_SortKey = key; }

    // Public so that a test can turn batching off between two runs over the same nodes.
    bool m_Batches = true;
    uint16_t m_Fudge = 0;

private:
    std::string m_Name;
    std::vector<InstanceID> m_Materials;
    std::vector<std::string>& m_Log;
};

// Puts the same program string into the vertex and fragment blocks. The trailing space lets
// several passes be joined with plain +.
std::string PassText(const char* lightMode, const char* program)
{
    return std::string("Pass { Tags { \"LightMode\" = \"") + lightMode + "\" } Program \"vp\" { SubProgram { \""
        + program + "\" } } Program \"fp\" { SubProgram { \"" + program + "\" } } } ";
}

// The ForwardBase pass is always written and the ShadowCaster pass only on request. Fallback Off
// matters for the shader without a caster, since a fallback could otherwise supply that pass.
std::string ShaderText(const char* name, const char* renderType, bool caster)
{
    std::string passes = PassText("ForwardBase", "base");
    if (caster)
        passes += PassText("ShadowCaster", "caster");
    return std::string("Shader \"") + name + "\" { SubShader { Tags { \"RenderType\" = \"" + renderType + "\" } "
        + passes + "} Fallback Off }";
}

class TaggedPassTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The caps are global state, so the copy must be taken before apiLevel is changed.
        // TearDown writes it back for the tests that follow.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().gl.apiLevel = 2;
        SetGlslGpuProgramFactory(&BuildNullGlslProgram);
    }
    void TearDown() override
    {
        // The renderers go first, then the shaders and materials whose ids they hold, then the
        // global factory and caps, and the base fixture last, in reverse of SetUp.
        m_Renderers.clear();
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        SetGlslGpuProgramFactory(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }
    Shader* MakeShader(const std::string& text)
    {
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(text.c_str()));
        m_Objects.push_back(shader);
        return shader;
    }
    // Makes a new shader for each call, so two materials never share one, even when given equal
    // text. Shader and material both go into m_Objects for TearDown to destroy.
    InstanceID MakeMaterial(const std::string& shaderText, int queue = -1)
    {
        Radir::Material* material = Radir::Material::CreateMaterial(*MakeShader(shaderText), 0);
        material->SetCustomRenderQueue(queue);
        m_Objects.push_back(material);
        return material->GetInstanceID();
    }
    // Adds the renderer together with its visible node, at the same index in both lists. The node
    // keeps a raw pointer. Because the renderer sits behind a unique_ptr, that pointer and the
    // returned reference stay good when m_Renderers grows.
    SlotLogRenderer& AddRenderer(const char* name, std::vector<InstanceID> materials, float depth = 5.0f)
    {
        m_Renderers.push_back(std::make_unique<SlotLogRenderer>(name, std::move(materials), m_Log));
        VisibleNode node;
        node.worldBounds = AABB(Vector3f(0, 0, depth), Vector3f(1, 1, 1));
        node.renderer = m_Renderers.back().get();
        m_Output.visibleNodes.push_back(node);
        return *m_Renderers.back();
    }
    // Lists one slot per material, including those a pass should reject, in node order and then
    // material order. The slots point into m_Output.visibleNodes, so call this after the last
    // AddRenderer; a later push_back may move the nodes.
    std::vector<TaggedPassSlot> AllSlots() const
    {
        std::vector<TaggedPassSlot> slots;
        for (const VisibleNode& node : m_Output.visibleNodes)
            for (int m = 0; m < node.renderer->GetMaterialCount(); ++m)
                slots.push_back(TaggedPassSlot {&node, m, node.worldBounds.m_Center.z});
        return slots;
    }

    GraphicsCaps m_SavedCaps;
    std::vector<Object*> m_Objects;
    std::vector<std::unique_ptr<SlotLogRenderer>> m_Renderers;
    CullingOutput m_Output;
    ShaderPassContext m_Globals;
    std::vector<std::string> m_Log;
};
} // namespace

TEST(ReplacementPassKey, PacksSubShaderBatchDepthAndMaterial)
{
    struct Case
    {
        int subShader;
        int32_t staticBatch;
        float depth;
        int32_t material;
    };
    // The rows reach the edges of the fields: subshader 31 fills the top five bits, batch 300 is
    // cut to 300 & 0xFF = 44, the negative depth sets the sign bit, and material -6 becomes
    // 0x7FFFFFFD after the unsigned shift, leaving 29 in five bits.
    const Case cases[]
        = {{0, 0, 0.0f, 0}, {3, 7, 1.0f, 10}, {31, 0x1FF, -2.5f, 0x7FF}, {1, 300, 1000.0f, -6}, {0, 0, 1.5f, 0}};
    for (const Case& c : cases)
    {
        const uint32_t bits = std::bit_cast<uint32_t>(c.depth);
        // From the top: five bits of subshader, eight of static batch, ten of depth, five of
        // material, and four low bits left zero. The depth mask keeps the float's sign, exponent
        // and first mantissa bit, so a larger positive depth never gives a smaller field.
        const uint32_t expected = uint32_t(c.subShader) << 27 | (uint32_t(c.staticBatch) & 0xFF) << 19
            | ((bits >> 13) & 0x7FE00) | ((uint32_t(c.material) >> 1) & 0x1F) << 4;
        EXPECT_EQ(MakeReplacementPassKey(c.subShader, c.staticBatch, c.depth, c.material), expected) << c.depth;
    }
    // Depths that differ only below the top mantissa bit share a key; 1.0 and 1.5 do not.
    EXPECT_EQ(MakeReplacementPassKey(0, 0, 1.0f, 0), MakeReplacementPassKey(0, 0, 1.4f, 0));
    // After the shift and mask, 1.0 and 1.4 both give 0x1FC00, while 1.5 sets the first mantissa
    // bit and gives 0x1FE00.
    EXPECT_NE(MakeReplacementPassKey(0, 0, 1.0f, 0), MakeReplacementPassKey(0, 0, 1.5f, 0));
    EXPECT_EQ(MakeReplacementPassKey(0, 0, 0.0f, 10), 5u << 4) << "material id halved, five bits";
}

TEST_F(TaggedPassTest, DepthPassLeavesOutWhatCannotCastIntoDepth)
{
    const InstanceID opaque = MakeMaterial(ShaderText("Test/Opaque", "Opaque", true));
    const InstanceID transparent = MakeMaterial(ShaderText("Test/Glass", "Transparent", true), 3000);
    const InstanceID noCaster = MakeMaterial(ShaderText("Test/NoCaster", "Opaque", false));
    // Four slots on one renderer, of which the first alone qualifies, show that rejection works
    // per material and not per renderer.
    AddRenderer("a", {opaque, transparent, noCaster, 0});
    AddRenderer("b", {transparent});
    AddRenderer("c", {opaque}).SetShadowsOnly();
    AddRenderer("d", {opaque});
    const std::vector<TaggedPassSlot> slots = AllSlots();
    DepthPass* pass
        = BuildDepthPass(m_Output, slots.data(), slots.size(), Matrix4x4f::identity, nullptr, false, m_Globals);
    ASSERT_EQ(pass->entries.size(), 2u) << "the queue-3000 material, the shader without a caster pass, the missing "
                                           "material and the shadows-only renderer are left out";
    EXPECT_EQ(pass->entries[0].materialIndex, 0);
    EXPECT_EQ(pass->renderNodes.GetNode(pass->entries[0].nodeIndex).renderer, m_Renderers[0].get());
    // nodeIndex counts within the pass's own renderNodes, not the visible nodes: "d" is visible
    // node 3, yet the pass holds just two nodes.
    EXPECT_EQ(pass->renderNodes.GetNode(pass->entries[1].nodeIndex).renderer, m_Renderers[3].get());
    EXPECT_EQ(pass->renderNodes.GetNodeCount(), 2) << "renderers without an entry add no node";
    // A pass from the Build function belongs to the caller, who has to release it. The Schedule
    // functions used in other tests hand nothing back.
    pass->Release(kMemTempJobAlloc);
}

TEST_F(TaggedPassTest, DepthPassBatchesEqualStatesAndTheLeftoverFlagSplitsUnbatchableNodes)
{
    const InstanceID caster = MakeMaterial(ShaderText("Test/Opaque", "Opaque", true));
    AddRenderer("a", {caster}, 5.0f);
    AddRenderer("b", {caster}, 5.2f);
    AddRenderer("c", {caster}, 40.0f);
    // The log is read straight after this call, so the test relies on the draws having run by the
    // time it returns.
    ScheduleDepthPass(m_Output, Matrix4x4f::identity, nullptr, false, m_Globals);
    EXPECT_EQ(m_Log, (std::vector<std::string> {"Mabc"})) << "one applied caster pass, one batch";

    // Without this, "Mabc" from the first run would still head the list compared below.
    m_Log.clear();
    for (auto& renderer : m_Renderers)
        renderer->m_Batches = false;
    ScheduleDepthPass(m_Output, Matrix4x4f::identity, nullptr, true, m_Globals);
    EXPECT_EQ(m_Log, (std::vector<std::string> {"a/0", "b/0", "c/0"})) << "near to far by key";
}

TEST_F(TaggedPassTest, ReplacementMatchesTagsWithOneNodePerRenderer)
{
    const InstanceID opaqueA = MakeMaterial(ShaderText("Test/OpaqueA", "Opaque", false));
    const InstanceID opaqueB = MakeMaterial(ShaderText("Test/OpaqueB", "Opaque", false));
    const InstanceID other = MakeMaterial(ShaderText("Test/Other", "Cutout", false));
    // The matching subshader is placed second, so the expected index 1 cannot come from simply
    // taking the first. Its two passes make each matched slot draw twice.
    Shader* replacement
        = MakeShader("Shader \"Test/Replacement\" { SubShader { Tags { \"RenderType\" = \"Transparent\" } "
            + PassText("Always", "t") + "} SubShader { Tags { \"RenderType\" = \"Opaque\" } " + PassText("Always", "o")
            + PassText("Always", "o2") + "} Fallback Off }");
    AddRenderer("a", {opaqueA, opaqueB, other});
    AddRenderer("b", {other});
    const std::vector<TaggedPassSlot> slots = AllSlots();
    // The build takes the tag as an id, whereas ScheduleReplacementPass below takes its name. Of
    // the four slots, a/0 and a/1 carry "Opaque"; a/2 and b/0 carry "Cutout", which no replacement
    // subshader has.
    ReplacementPass* pass = BuildReplacementPass(m_Output, slots.data(), slots.size(), Matrix4x4f::identity,
        *replacement, ShaderDef::GetShaderTagID("RenderType"), m_Globals);
    ASSERT_EQ(pass->entries.size(), 2u) << "two matching materials; the untagged subshader value has no match";
    EXPECT_EQ(pass->renderNodes.GetNodeCount(), 1) << "one node for the renderer of both";
    EXPECT_EQ(pass->entries[0].nodeIndex, pass->entries[1].nodeIndex);
    EXPECT_EQ(pass->entries[0].subShaderIndex, 1);
    EXPECT_EQ(pass->entries[1].materialIndex, 1);
    pass->Release(kMemTempJobAlloc);

    ScheduleReplacementPass(m_Output, Matrix4x4f::identity, *replacement, "RenderType", m_Globals);
    // Both passes of the matched subshader, drawn at once and unbatched, slot after slot in key order.
    ASSERT_EQ(m_Log.size(), 4u);
    // Equal neighbours prove that both passes of one slot are drawn before the next slot starts.
    // An order such as a/0, a/1, a/0, a/1 would fail here.
    EXPECT_EQ(m_Log[0], m_Log[1]);
    EXPECT_EQ(m_Log[2], m_Log[3]);
    // Both slots share renderer, depth and subshader, so their order hangs on material ids
    // assigned at run time. Sorting a copy keeps the check independent of which slot came first.
    std::vector<std::string> sorted = m_Log;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string> {"a/0", "a/0", "a/1", "a/1"}));
}

TEST(ReplacementPassOrder, SortKeyThenKeyThenFudgeDescending)
{
    auto entry = [](uint32_t sortKey, uint32_t key, uint16_t fudge)
    {
        ReplacementPassEntry e;
        e.rendererSortKey = sortKey;
        e.key = key;
        e.sortingFudge = fudge;
        return e;
    };
    // Each neighbouring pair settles one rule. Sort key 2 with key 0 must follow sort key 1 with
    // key 9, so the sort key outranks the key; the two entries with key 3 differ in fudge alone,
    // and 7 goes before 1.
    std::vector<ReplacementPassEntry> entries
        = {entry(2, 0, 0), entry(1, 9, 0), entry(1, 3, 1), entry(1, 3, 7), entry(0x80000000u, 0, 0)};
    std::sort(entries.begin(), entries.end(), &CompareReplacementPassEntries);
    // The three arrays are read in parallel, one column per sorted entry: the first column is sort
    // key 1, key 3, fudge 7.
    const uint16_t fudges[] = {7, 1, 0, 0, 0};
    const uint32_t keys[] = {3, 3, 9, 0, 0};
    const uint32_t sortKeys[] = {1, 1, 1, 2, 0x80000000u};
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].sortingFudge, fudges[i]) << i;
        EXPECT_EQ(entries[i].key, keys[i]) << i;
        // Compared as signed numbers, 0x80000000 would be negative and come first; it is expected
        // last.
        EXPECT_EQ(entries[i].rendererSortKey, sortKeys[i]) << "unsigned: " << i;
    }
}
