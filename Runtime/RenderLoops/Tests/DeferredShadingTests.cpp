// The deferred shading path on the cameras' recording device, called as the dispatch calls it
// once a camera's capabilities allow path 3: programs that log their name when applied show which
// passes ran and in what order.
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/RenderLoops/DeferredDepthTextures.h"
#include "Runtime/RenderLoops/DeferredLightPasses.h"
#include "Runtime/RenderLoops/DeferredReflections.h"
#include "Runtime/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/RenderLoops/LightLayerStencilTable.h"
#include "Runtime/RenderLoops/PrePassLoop.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/Tests/NullGlslProgram.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Renderer draws as (device call count at the draw, name), to merge into the device's calls.
std::vector<std::pair<size_t, std::string>> gDraws;

// Writes the text of one pass with the same program string for the vertex and fragment stage. A
// null light mode leaves out the tags, as for the full-screen shaders whose passes are picked by
// index.
std::string Pass(const char* lightMode, const char* program)
{
    std::string tags = lightMode != nullptr ? std::string("Tags { \"LightMode\" = \"") + lightMode + "\" } " : "";
    const std::string sub = std::string("SubProgram \"gles3 \" { \"") + program + "\" } ";
    return "Pass { " + tags + "Program \"vp\" { " + sub + "} Program \"fp\" { " + sub + "} } ";
}

// Stands in for a real renderer and notes its draws instead of making device calls. That matters
// for the merge in Sequence: a draw is placed by the number of device calls made before it and
// adds none to that number.
class DrawLogRenderer : public BaseRenderer
{
public:
    DrawLogRenderer(std::string name, InstanceID material, int layer)
        : BaseRenderer(kRendererTypeSprite)
        , m_Name(std::move(name))
        , m_Material(material)
        , m_Layer(layer)
    {
    }
    void Render(int, const VertexChannelBinding&) override
    {
        gDraws.emplace_back(GetCamerasTestDevice().Calls().size(), "draw " + m_Name);
        // One entry per draw, so a test can tell how many of a renderer's draws ran with a bias.
        m_DrawnDepthBiases.push_back(GetCamerasTestDevice().GlobalDepthBias());
        int index = -1;
        // Reads the value the device holds at the moment of the draw, which shows what the loop
        // set for this object. A later draw overwrites it, so the member keeps the last one.
        if (FindBuiltinVector("radir_LightmapST", index))
            m_DrawnLightmapST = GetGfxDevice()->GetBuiltinParams().vectors[index];
    }
    // What a lightmapped or probe-lit renderer stores.
    void SetLightmap(uint16_t index, const Vector4f& scaleOffset)
    {
        // Writes the base class's fields directly. The scale is in x and y and the offset in z and
        // w, so (1, 1, 0, 0) is the identity.
        m_LightmapIndex = index;
        m_LightmapST = scaleOffset;
    }
    void SetLightProbeUsage(int usage) { m_LightProbeUsage = usage; }
    // Moves the renderer's sort distance this much farther away.
    void SetSortOffset(float offset) { m_SortOffset = offset; }
    float GetSortDistanceOffset() const override { return m_SortOffset; }
    Vector4f m_DrawnLightmapST;
    std::vector<float> m_DrawnDepthBiases;
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    InstanceID GetMaterialInstanceID(int) const override { return m_Material; }
    // There is no transform behind this renderer. Its bounds come from the visible node that the
    // fixture's Render fills in.
    void UpdateTransformInfo() override { }

private:
    std::string m_Name;
    InstanceID m_Material;
    int m_Layer;
    float m_SortOffset = 0.0f;
};

// Runs the loop without real culling. A test adds renderers and lights, Render turns them into a
// culling output and calls the loop, and Sequence or gDraws shows what was drawn. The settings,
// capabilities and program factory are global, so SetUp replaces them and TearDown puts them back
// or clears them.
class DeferredShadingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Taken before the first change below, since TearDown writes this copy back whole. A test
        // may therefore change any capability without restoring it.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().gl.apiLevel = 2;
        GetGraphicsCaps().supportsDeferredShading = true;
        // Installed before the first shader is made, because the program texts used here, such as
        // "light" or "gbuffer", are not GLSL.
        SetGlslGpuProgramFactory(&BuildNullGlslProgram);
        m_Settings = static_cast<GraphicsSettings*>(
            Object::CreateByClassID(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Pass 0 lights and pass 1 is the final pass. The order counts, as the passes carry no
        // light mode that could tell them apart.
        m_Settings->m_Deferred.m_Shader = MakeShader("Shader \"Hidden/TestDeferred\" { SubShader { "
            + Pass(nullptr, "light") + Pass(nullptr, "final") + "} Fallback Off }");
        m_Settings->m_DeferredReflections.m_Mode = 0;
        m_Settings->m_LegacyDeferred.m_Shader = MakeShader("Shader \"Hidden/TestLegacyDeferred\" { SubShader { "
            + Pass(nullptr, "ldr") + Pass(nullptr, "hdr") + "} Fallback Off }");
        SetGameManager(kGraphicsSettingsSlot, m_Settings);
        m_Camera = &MakeCamera("deferred", Vector3f(0, 0, -10));
        // The log is a global and could still hold draws of an earlier test.
        gDraws.clear();
    }
    void TearDown() override
    {
        // The output's nodes hold plain pointers to the renderers, so it goes before m_Renderers
        // is cleared.
        m_Output.reset();
        // These materials are kept by the loops between renders and are built on this test's
        // shaders, so they are released before the shaders are destroyed.
        ReleaseDeferredMaterials();
        ReleasePrePassMaterial();
        m_Renderers.clear();
        // The slot is emptied before the object is destroyed, so that it does not point to a dead
        // manager in between.
        SetGameManager(kGraphicsSettingsSlot, nullptr);
        DestroyObjectNow(m_Settings);
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        SetGlslGpuProgramFactory(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        gDraws.clear();
        CameraTest::TearDown();
    }
    // The shader is kept in m_Objects, which TearDown destroys, so the caller does not own it. It
    // needs an instance id of its own because objects made this way do not get one from the call
    // that makes them.
    Shader* MakeShader(const std::string& text)
    {
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(text.c_str()));
        m_Objects.push_back(shader);
        return shader;
    }
    // Returns the id and not the pointer, as renderers name their materials by instance id. The
    // material and its shader are both destroyed in TearDown.
    InstanceID MakeMaterial(const std::string& text)
    {
        Radir::Material* material = Radir::Material::CreateMaterial(*MakeShader(text), 0);
        m_Objects.push_back(material);
        return material->GetInstanceID();
    }
    // The reference stays good while more renderers are added, since the vector holds pointers and
    // only these move when it grows. It ends when m_Renderers is cleared or popped.
    DrawLogRenderer& AddRenderer(const char* name, InstanceID material, int layer = 0)
    {
        m_Renderers.push_back(std::make_unique<DrawLogRenderer>(name, material, layer));
        return *m_Renderers.back();
    }
    // The light is on screen, covers the whole view and reaches all layers, so nothing filters it
    // out unless a test changes it. The reference points into a vector of values: the next
    // AddLight may move it. Changes have to be made before Render, which copies the lights.
    VisibleLight& AddLight(int type)
    {
        m_LightData.push_back(std::make_unique<SharedLightData>());
        m_LightData.back()->m_Type = type;
        VisibleLight light;
        light.data = m_LightData.back().get();
        light.type = type;
        light.onScreen = true;
        light.cullingMask = 0xFFFFFFFFu;
        light.screenRect = Rectf(0, 0, 1, 1);
        m_Lights.push_back(light);
        return m_Lights.back();
    }
    void Render(int path = 3)
    {
        m_Output = std::make_unique<CullingOutput>();
        CullingOutput& output = *m_Output;
        output.renderingPath = path;
        for (const VisibleLight& light : m_Lights)
            output.visibleLights.lights.push_back(light);
        // Only the first light can be the main light, and only if it is directional, so the order
        // of the AddLight calls matters.
        output.visibleLights.hasMainLight = !m_Lights.empty() && m_Lights[0].type == kLightDirectional;
        // The offsets have one entry more than there are objects, and an object's lights lie
        // between its own entry and the next. All entries are 0, so every object has an empty list
        // of lights.
        output.objectLights.offsets.push_back(0);
        for (const auto& renderer : m_Renderers)
        {
            VisibleNode node;
            node.worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            node.renderer = renderer.get();
            output.visibleNodes.push_back(node);
            output.objectLights.offsets.push_back(0);
        }
        // Marks where this render starts in the device's log, which also holds the calls of
        // earlier renders.
        m_FirstCall = GetCamerasTestDevice().Calls().size();
        DoRenderLoop(m_Camera->GetRenderLoopContext(), path, output, nullptr, false);
        // The records belong to m_LightData. The output outlives this call, so its copies of the
        // lights let go of their pointers here.
        for (VisibleLight& light : output.visibleLights.lights)
            light.data = nullptr;
    }
    // The render's clears, stencil states and device draws with the renderers' draws among them.
    std::vector<std::string> Sequence() const
    {
        const std::vector<std::string>& calls = GetCamerasTestDevice().Calls();
        std::vector<std::string> sequence;
        size_t draw = 0;
        // Runs one step past the last call on purpose: a draw noted after the final device call
        // has a count equal to calls.size() and would otherwise be lost.
        for (size_t i = m_FirstCall; i <= calls.size(); ++i)
        {
            // A draw noted when i calls had been made goes in front of calls[i]: with five calls
            // made, it lands between calls[4] and calls[5]. Draws left over from an earlier render
            // have counts below m_FirstCall and would hold up the merge, so gDraws is cleared
            // before a second render whose sequence is read.
            for (; draw < gDraws.size() && gDraws[draw].first == i; ++draw)
                sequence.push_back(gDraws[draw].second);
            if (i < calls.size() && (calls[i] == "Clear" || calls[i] == "DrawBuffers" || calls[i] == "SetStencilState"))
                sequence.push_back(calls[i]);
        }
        return sequence;
    }

    GraphicsCaps m_SavedCaps;
    GraphicsSettings* m_Settings = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<Object*> m_Objects;
    std::vector<std::unique_ptr<DrawLogRenderer>> m_Renderers;
    std::vector<std::unique_ptr<SharedLightData>> m_LightData;
    std::vector<VisibleLight> m_Lights;
    std::unique_ptr<CullingOutput> m_Output;
    size_t m_FirstCall = 0;
};

// Has a forward pass besides the deferred one, so a test can tell that the loop chose the deferred
// pass, or drew nothing at all, and not that there was nothing else to draw.
const std::string kDeferredObjectShader = "Shader \"Test/DeferredObject\" { SubShader { " + Pass("Deferred", "gbuffer")
    + Pass("ForwardBase", "forward") + "} Fallback Off }";
// Without a "Deferred" or pre-pass light mode the object cannot join those passes. It is left for
// the forward pass that follows them.
const std::string kForwardOnlyShader
    = "Shader \"Test/ForwardOnly\" { SubShader { " + Pass("ForwardBase", "leftover") + "} Fallback Off }";
} // namespace

TEST_F(DeferredShadingTest, PathThreeDrawsTheGBufferThenTheLightsThenTheFinalPassThenTheLeftovers)
{
    AddRenderer("a", MakeMaterial(kDeferredObjectShader));
    AddRenderer("b", MakeMaterial(kForwardOnlyShader));
    AddLight(kLightDirectional);
    Render();
    // G-buffer: clear, a's stencil and draw; the light's stencil and quad; the disabled stencil; the
    // final pass's colour clear, its pass's own stencil and quad; then b drawn forward.
    EXPECT_EQ(Sequence(),
        (std::vector<std::string> {"Clear", "SetStencilState", "draw a", "SetStencilState", "DrawBuffers",
            "SetStencilState", "Clear", "SetStencilState", "DrawBuffers", "SetStencilState", "draw b"}));
    RenderLoopContext& context = m_Camera->GetRenderLoopContext();
    // The four G-buffer targets are in slots 10 to 13 of the context's built-in textures. They are
    // still there after the render, and the test gives them back itself.
    for (int i = 10; i < 14; ++i)
    {
        ASSERT_NE(context.builtinTextures[i], nullptr) << i;
        EXPECT_STREQ(context.builtinTextures[i]->GetName(), "Deferred GBuffer");
    }
    ReleaseBuiltinRenderTextures(context);
}

// With the passes' own stencil switched off, a G-buffer pass's stencil reference reaches the
// device as its extra bits, and the G-buffer's reference carries them.
TEST_F(DeferredShadingTest, TheGBufferStencilReferenceCarriesThePassReference)
{
    const std::string sub = "SubProgram \"gles3 \" { \"gbuffer\" } ";
    // Same pass as the other object's, except for the reference of 16 in its stencil block. Any
    // difference between the two device references can then only come from that.
    AddRenderer("a",
        MakeMaterial("Shader \"Test/DeferredStencil\" { SubShader { Pass { Tags { \"LightMode\" = "
                     "\"Deferred\" } Stencil { Ref 16 } Program \"vp\" { "
            + sub + "} Program \"fp\" { " + sub + "} } } Fallback Off }"));
    AddRenderer("b", MakeMaterial(kDeferredObjectShader));
    AddLight(kLightDirectional);
    RecordingGfxDevice& device = GetCamerasTestDevice();
    const size_t first = device.m_StencilRefs.size();
    Render();
    // The extra bits are state of the shared device and would be ORed into the references of later
    // tests.
    device.SetStencilRefBits(0);
    ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
    ASSERT_GE(device.m_StencilRefs.size(), first + 2);
    // The objects' draw order is the sort's: the two G-buffer references in either order.
    const int low = std::min(device.m_StencilRefs[first], device.m_StencilRefs[first + 1]);
    const int high = std::max(device.m_StencilRefs[first], device.m_StencilRefs[first + 1]);
    // One object must lack bit 16 and the other must differ in that bit alone: if the lower
    // reference is 192, the higher has to be 208.
    EXPECT_EQ(low & 16, 0);
    EXPECT_EQ(high, low | 16) << "a's pass reference ORed into the same G-buffer reference as b's";
}

// Each G-buffer object draws with its own lightmap scale-offset, and the stencil marks what is
// baked or probe-lit (128) apart from what the lights shade in full (192).
TEST_F(DeferredShadingTest, GBufferObjectsDrawWithTheirLightmapValuesAndBakedObjectsAreMarked)
{
    const InstanceID material = MakeMaterial(kDeferredObjectShader);
    DrawLogRenderer& lightmapped = AddRenderer("lightmapped", material);
    lightmapped.SetLightmap(0, Vector4f(0.5f, 0.25f, 0.125f, 0.0625f));
    DrawLogRenderer& probeLit = AddRenderer("probes", material);
    // This object has no lightmap. Using light probes is enough to get the baked mark.
    probeLit.SetLightProbeUsage(1);
    DrawLogRenderer& plain = AddRenderer("plain", material);
    AddLight(kLightDirectional);
    RecordingGfxDevice& device = GetCamerasTestDevice();
    const size_t first = device.m_StencilRefs.size();
    Render();
    ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
    EXPECT_EQ(lightmapped.m_DrawnLightmapST, Vector4f(0.5f, 0.25f, 0.125f, 0.0625f));
    EXPECT_EQ(plain.m_DrawnLightmapST, Vector4f(1.0f, 1.0f, 0.0f, 0.0f)) << "identity without a lightmap";
    // The G-buffer references come first, one per object, in the sort's order.
    ASSERT_GE(device.m_StencilRefs.size(), first + 3);
    // Takes the three G-buffer references only, as those of the light and final passes follow
    // them. Sorting makes the check independent of draw order: the two marked 128 come before the
    // one marked 192.
    std::vector<int> gbuffer(
        device.m_StencilRefs.begin() + std::ptrdiff_t(first), device.m_StencilRefs.begin() + std::ptrdiff_t(first + 3));
    std::sort(gbuffer.begin(), gbuffer.end());
    // Bit 32 is left out of the comparison. It does not disturb the sort either, since 128 + 32 =
    // 160 is still below 192.
    EXPECT_EQ(gbuffer[0] & ~32, 128);
    EXPECT_EQ(gbuffer[1] & ~32, 128);
    EXPECT_EQ(gbuffer[2] & ~32, 192);
}

TEST_F(DeferredShadingTest, AnEmptyObjectListStillClearsTheGBufferAndRunsLightsAndFinalPass)
{
    AddLight(kLightDirectional);
    Render();
    // The sequence of the first test without its objects: the state and draw of the G-buffer
    // object are gone, and so are those of the leftover at the end.
    EXPECT_EQ(Sequence(),
        (std::vector<std::string> {
            "Clear", "SetStencilState", "DrawBuffers", "SetStencilState", "Clear", "SetStencilState", "DrawBuffers"}));
    ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
}

TEST_F(DeferredShadingTest, WithoutTheDeferredShaderNothingIsDrawn)
{
    // The object also has a forward pass that could be drawn. The empty sequence therefore shows
    // that the whole path gives up, clears included, and does not fall back.
    m_Settings->m_Deferred.m_Shader = nullptr;
    AddRenderer("a", MakeMaterial(kDeferredObjectShader));
    AddLight(kLightDirectional);
    Render();
    EXPECT_TRUE(Sequence().empty()) << "not even the leftovers' forward pass";
}

TEST_F(DeferredShadingTest, ALightCrossingBothPlanesIsAQuadWithLightAsQuadSet)
{
    VisibleLight& light = AddLight(kLightPoint);
    // A light volume that reaches through both planes is cut open at both ends, so neither its
    // front nor its back faces cover all the pixels it lights. A full quad does.
    light.touchesNearPlane = true;
    light.touchesFarPlane = true;
    Render();
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, "_LightAsQuad");
    const ShaderPropertySheet& globals = GetDefaultPassContext().properties;
    ASSERT_GE(globals.FindFloat(id), 0);
    EXPECT_EQ(globals.GetFloat(globals.FindFloat(id)), 1.0f);
    // The same steps as for a directional light. A point light drawn as a volume would have a
    // marking draw and its stencil state in front of the lighting draw.
    EXPECT_EQ(Sequence(),
        (std::vector<std::string> {
            "Clear", "SetStencilState", "DrawBuffers", "SetStencilState", "Clear", "SetStencilState", "DrawBuffers"}))
        << "no marking draw for a quad";
    ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
}

TEST(LightLayerStencilTable, TheFirstFourExcludedLayersGetBitsAndAFifthNone)
{
    // Lights leave out layers 1, 2, 5, 8 and 9 between them; a zero mask counts for nothing.
    const uint32_t masks[] = {~((1u << 1) | (1u << 5)), 0u, ~((1u << 2) | (1u << 8) | (1u << 9))};
    // A layer is left out where a light's mask has a 0 bit. The result joins these over all the
    // lights, but a mask of 0 would leave out all 32 layers and use up the table at once, so it is
    // passed over.
    const uint32_t excluded = GetLightExcludedLayerMask(masks, 3);
    EXPECT_EQ(excluded, (1u << 1) | (1u << 2) | (1u << 5) | (1u << 8) | (1u << 9));
    EXPECT_EQ(GetLightExcludedLayerMask(masks + 1, 1), 0u) << "no light with a mask";
    // Bits are handed out from the lowest layer up and count down from 3: layers 1, 2, 5 and 8 get
    // bits 3, 2, 1 and 0. Layer 9 finds none left and gets -1, the same as layer 0, which no light
    // leaves out.
    const LightLayerStencilTable table = BuildLightLayerStencilTable(excluded);
    EXPECT_EQ(table.count, 4);
    const int expected[][2] = {{1, 3}, {2, 2}, {5, 1}, {8, 0}, {9, -1}, {0, -1}};
    for (const auto& layer : expected)
        EXPECT_EQ(table.bitOfLayer[layer[0]], layer[1]) << "layer " << layer[0];
    // A light that leaves out only layer 9 has no bit to test for.
    EXPECT_EQ(GetExcludedLayerStencilBits(~(1u << 9), table), 0u) << "the fifth layer is lit regardless";
    // Layer 1 has bit 3 and layer 8 has bit 0, so the light has to test 8 + 1 = 9.
    EXPECT_EQ(GetExcludedLayerStencilBits(~((1u << 1) | (1u << 8)), table), 8u | 1u);
    EXPECT_EQ(GetExcludedLayerStencilBits(~0u, table), 0u);
}

TEST(DeferredLightPasses, StencilOfEachLightModeAndPass)
{
    struct Case
    {
        int mode;
        int pass;
        bool marked;
        int reference;
        int readMask;
        int writeMask;
        uint8_t passOperation;
    };
    // The 4 passed in below is the bit of a layer the light leaves out. It is in the read mask but
    // not in the reference, so a pixel that carries it fails the Equal test and stays unlit. Mode
    // 0 reads only 128 besides, which both kinds of object have. Mode 1 reads 192 and so takes
    // only the pixels without baked lighting.
    const Case cases[] = {
        {0, 0, false, 128, 128 | 4, 255, 0},
        {1, 0, false, 192, 192 | 4, 255, 0},
        {2, 0, false, 192, 128 | 4, 255, 0},
        {2, 1, false, 128, 128 | 4, 255, 0},
        {0, 0, true, 144, 144 | 4, 16, kDeferredStencilZero},
    };
    for (const Case& c : cases)
    {
        int reference = 0;
        // In the marked case the reference is 128 + 16 = 144, so only pixels with the volume's
        // mark pass. Just bit 16 may be written, and the operation is zero: the light wipes its
        // own mark while it shades and the next volume starts from a cleared bit.
        const StencilStateDesc desc = GetDeferredLightStencil(c.mode, c.pass, 4, c.marked, reference);
        EXPECT_EQ(reference, c.reference) << c.mode << "/" << c.pass;
        EXPECT_EQ(desc.readMask, c.readMask) << c.mode << "/" << c.pass;
        EXPECT_EQ(desc.writeMask, c.writeMask);
        EXPECT_EQ(desc.frontCompare, kDeferredCompareEqual);
        EXPECT_EQ(desc.backPass, c.passOperation);
        EXPECT_EQ(desc.frontDepthFail, c.passOperation);
    }
    // Mode 2 is the one with two passes, which is why the table above lists it twice.
    EXPECT_EQ(GetDeferredLightPassCount(2), 2);
    EXPECT_EQ(GetDeferredLightPassCount(0), 1);
    SharedLightData light;
    light.m_Type = kLightPoint;
    EXPECT_EQ(GetDeferredLightMode(light), 0);
    light.m_ActuallyLightmapped = true;
    light.m_Lightmapping = 1;
    EXPECT_EQ(GetDeferredLightMode(light), 1) << "lights only pixels without baked lighting";
    light.m_Lightmapping = 2;
    EXPECT_EQ(GetDeferredLightMode(light), 2);
}

TEST(DeferredLightPasses, TheGBufferKeepsTheMarkingBitThatTheVolumesInvert)
{
    // The write mask is 255 - 16 = 239. A pass reference may have bit 16 set, as in the test
    // above, and the mask keeps such a bit out of the volumes' mark.
    const StencilStateDesc gbuffer = MakeGBufferStencilState();
    EXPECT_EQ(gbuffer.writeMask, 239) << "bit 16 is never written by the geometry";
    EXPECT_EQ(gbuffer.readMask, 255);
    EXPECT_EQ(gbuffer.frontPass, kDeferredStencilReplace);
    EXPECT_EQ(gbuffer.backPass, kDeferredStencilReplace);
    EXPECT_EQ(gbuffer.frontCompare, kCompareAlways);
    // Once without and once with excluded-layer bits: the marking draw compares the stencil only
    // if there is a bit to look for.
    for (const uint32_t bits : {0u, 6u})
    {
        const StencilStateDesc mark = MakeStencilVolumeMarkState(bits);
        EXPECT_EQ(mark.writeMask, 16);
        // Both faces invert the mark where they fail the depth test. A surface in front of the
        // volume fails against both faces and the two inversions cancel. One behind the volume
        // fails against neither. A surface inside fails against the back face alone and keeps the
        // mark.
        EXPECT_EQ(mark.frontDepthFail, kDeferredStencilInvert);
        EXPECT_EQ(mark.backDepthFail, kDeferredStencilInvert);
        EXPECT_EQ(mark.frontPass, 0) << "keep";
        EXPECT_EQ(mark.backCompare, bits != 0 ? uint8_t(kDeferredCompareNotEqual) : uint8_t(kCompareAlways));
    }
}

TEST(DeferredLightPasses, VolumeOfEachLight)
{
    // The limit of 0.25 itself still gets the coarser icosahedron; only values above it get the
    // icosphere. The size does not matter for a light drawn as a quad.
    EXPECT_EQ(ChooseLightVolume(kLightPoint, false, 0.26f), kLightVolumeIcosphere);
    EXPECT_EQ(ChooseLightVolume(kLightPoint, false, 0.25f), kLightVolumeIcosahedron);
    EXPECT_EQ(ChooseLightVolume(kLightSpot, false, 0.9f), kLightVolumePyramid);
    EXPECT_EQ(ChooseLightVolume(kLightPoint, true, 0.9f), kLightVolumeQuad);
    EXPECT_EQ(ChooseLightVolume(kLightDirectional, false, 1.0f), kLightVolumeQuad);
    VisibleLight light;
    light.type = kLightPoint;
    // With the camera's near plane inside the volume, the front faces may be cut away. The back
    // faces are still there and cover the light's pixels.
    light.touchesNearPlane = true;
    EXPECT_FALSE(DrawsLightAsQuad(light)) << "near plane only: the volume's back faces";
    EXPECT_TRUE(DrawsLightVolumeBackFaces(light));
    light.type = kLightSpot;
    EXPECT_TRUE(DrawsLightVolumeBackFaces(light));
    light.type = kLightPoint;
    // The near flag is still set from above, so the light now crosses both planes and the quad
    // takes the place of the back faces.
    light.touchesFarPlane = true;
    EXPECT_TRUE(DrawsLightAsQuad(light));
    EXPECT_FALSE(DrawsLightVolumeBackFaces(light)) << "a quad, with the ordinary test";
    // Starts afresh, so that the flags set above do not carry over to the directional light.
    light = VisibleLight();
    light.type = kLightDirectional;
    EXPECT_TRUE(DrawsLightAsQuad(light));
    light.touchesNearPlane = true;
    EXPECT_FALSE(DrawsLightVolumeBackFaces(light));
}

TEST(DeferredReflections, EqualImportanceDrawsTheLargerProbeFirst)
{
    ReflectionProbeRecord small;
    small.boxSize = Vector3f(2, 2, 2);
    ReflectionProbeRecord large;
    large.boxSize = Vector3f(8, 2, 2);
    ReflectionProbeRecord important;
    important.boxSize = Vector3f(1, 1, 1);
    important.importance = 2;
    // Handed over in mixed order and with a null entry, which the comparison has to accept.
    // Importance sorts upwards, so the important probe is drawn last, over the others. Among
    // equals the larger comes first, and the null entry, with size 0, ends that group.
    std::vector<const ReflectionProbeRecord*> probes = {&small, &important, nullptr, &large};
    std::sort(probes.begin(), probes.end(), &CompareReflectionProbesForDeferred);
    EXPECT_EQ(probes, (std::vector<const ReflectionProbeRecord*> {&large, &small, nullptr, &important}))
        << "a missing probe counts importance 1 and size 0";
}

// A probe is drawn where the renderers see it: its box made of positive half sizes, and its
// cube decoded at the probe's intensity.
TEST_F(DeferredShadingTest, AProbeSourceHasTheProbesBoxAndDecodeValues)
{
    // Asked before the manager is created: the test may destroy it at the end only if there was
    // none before.
    const bool ownManager = GetReflectionProbes() == nullptr;
    CreateReflectionProbes();
    ReflectionProbeRecord probe;
    probe.mode = ReflectionProbeRecord::kCustom;
    probe.position = Vector3f(3, 0, 0);
    probe.boxOffset = Vector3f(1, 0, 0);
    // Negative sizes, to show that the box is built from their absolute values.
    probe.boxSize = Vector3f(-2, -4, -6);
    probe.intensity = 2.0f;
    // The manager is given the address of a local, so the probe has to be removed before the test
    // returns.
    GetReflectionProbes()->AddProbe(&probe);
    InstanceID materialID = MakeMaterial("Shader \"Hidden/TestReflections\" { SubShader { " + Pass(nullptr, "source")
        + Pass(nullptr, "blend") + "} Fallback Off }");
    auto* material = Object::DynamicCast<Radir::Material>(Object::IDToPointer(materialID));
    // A context of its own, so the values read back can only come from this one call.
    ShaderPassContext globals;
    RenderTexture* buffer = nullptr;
    RenderDeferredReflections(m_Camera->GetRenderLoopContext(), *material, nullptr, buffer, false, globals);
    GetReflectionProbes()->RemoveProbe(&probe);
    if (ownManager)
        DestroyReflectionProbes();

    // Gives -9 in all four places for a property that was not set, a value that none of the checks
    // expects.
    const auto vector = [&globals](const char* name)
    {
        const int offset = globals.properties.FindVector(DeferredPropertyID(name));
        return offset >= 0 ? globals.properties.GetVector(offset) : Vector4f(-9, -9, -9, -9);
    };
    // The centre is the position plus the offset, 3 + 1 = 4 in x, and the half sizes are 1, 2 and
    // 3. That makes the box run from (3, -2, -3) to (5, 2, 3).
    EXPECT_EQ(vector("radir_SpecCube0_BoxMin"), Vector4f(3, -2, -3, 1));
    EXPECT_EQ(vector("radir_SpecCube0_BoxMax"), Vector4f(5, 2, 3, 1));
    EXPECT_EQ(vector("radir_SpecCube0_HDR"), GetReflectionProbeDecodeValues(probe));
    EXPECT_EQ(vector("radir_SpecCube0_HDR").x, 2.0f) << "the probe's intensity";
}

TEST_F(DeferredShadingTest, NoDeferredDepthCopyOnOpenGLES2OrMetal)
{
    for (const int renderer : {kGfxRendererOpenGLES20, kGfxRendererMetal})
    {
        // A separate device for each renderer kind, so the shared one keeps its own kind.
        RecordingGfxDevice device(renderer);
        RenderTexture* texture = nullptr;
        // The last three arguments are results. The odd start value of 7 shows that the call
        // leaves the id alone, where 0 or -1 could have been written by it.
        int32_t id = 7;
        bool copied = false;
        CopyDeferredDepthTexture(device, m_Camera->GetRenderLoopContext(), 2, texture, id, copied);
        EXPECT_FALSE(copied) << renderer;
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(id, 7) << "the camera target's own depth texture serves";
        EXPECT_EQ(m_Camera->GetRenderLoopContext().builtinTextures[5], nullptr);
    }
}

const std::string kPrePassObjectShader = "Shader \"Test/PrePassObject\" { SubShader { " + Pass("PrePassBase", "base")
    + Pass("PrePassFinal", "final") + "} Fallback Off }";

TEST_F(DeferredShadingTest, APrePassCameraWithoutLightsGetsASixteenSquareFakeLightBuffer)
{
    AddRenderer("a", MakeMaterial(kPrePassObjectShader));
    Render(2);
    RenderLoopContext& context = m_Camera->GetRenderLoopContext();
    // Slot 8 holds the light buffer and slot 7 the normals. The final pass reads a light buffer
    // even when no light was drawn, so a small one takes its place.
    const RenderTexture* lightBuffer = context.builtinTextures[8];
    ASSERT_NE(lightBuffer, nullptr);
    EXPECT_STREQ(lightBuffer->GetName(), "Fake Light Buffer");
    EXPECT_EQ(lightBuffer->GetWidth(), 16);
    EXPECT_EQ(lightBuffer->GetHeight(), 16);
    ASSERT_NE(context.builtinTextures[7], nullptr);
    EXPECT_STREQ(context.builtinTextures[7]->GetName(), "Deferred NormalsSpec");
    // Emptied before the second render, so that what is found in the slots afterwards was put
    // there by that render.
    ReleaseBuiltinRenderTextures(context);

    // Everything else stays as it was: the one light makes the difference between the small buffer
    // and the real one.
    AddLight(kLightDirectional);
    Render(2);
    ASSERT_NE(context.builtinTextures[8], nullptr);
    EXPECT_STREQ(context.builtinTextures[8]->GetName(), "Light Buffer") << "a drawn light makes the real one";
    ReleaseBuiltinRenderTextures(context);
}

TEST_F(DeferredShadingTest, APrePassObjectDrawsInBaseAndFinalPassesAndOneWithoutIsLeftOver)
{
    AddRenderer("a", MakeMaterial(kPrePassObjectShader));
    AddRenderer("b", MakeMaterial(kForwardOnlyShader));
    // Path 2 is the pre-pass path. There are no lights here, so the log shows the object passes
    // only.
    Render(2);
    std::vector<std::string> draws;
    for (const auto& draw : gDraws)
        draws.push_back(draw.second);
    EXPECT_EQ(draws, (std::vector<std::string> {"draw a", "draw a", "draw b"}))
        << "a in the normals and final passes, b once, forward, after them";
    ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
}

TEST_F(DeferredShadingTest, OnOpenGLES2ThePrePassObjectsDrawAgainIntoTheBasePassDepth)
{
    AddRenderer("a", MakeMaterial(kPrePassObjectShader));
    AddRenderer("b", MakeMaterial(kForwardOnlyShader));
    RecordingGfxDevice& device = GetCamerasTestDevice();
    // The kind belongs to the shared device. It is put back right after the render and before the
    // first check, since a failing ASSERT leaves the test at once.
    const int saved = device.GetRenderer();
    device.SetRendererForTests(kGfxRendererOpenGLES20);
    Render(2);
    device.SetRendererForTests(saved);
    std::vector<std::string> draws;
    for (const auto& draw : gDraws)
        draws.push_back(draw.second);
    EXPECT_EQ(draws, (std::vector<std::string> {"draw a", "draw a", "draw a", "draw b"}))
        << "a in the normals, base-depth and final passes; b, without a pre-pass subshader, only forward";
    RenderLoopContext& context = m_Camera->GetRenderLoopContext();
    // Slot 6 holds the depth of the base pass. It is filled only where the depth cannot be copied
    // into slot 5, which is why that slot is expected to be empty.
    const RenderTexture* depth = context.builtinTextures[6];
    ASSERT_NE(depth, nullptr);
    EXPECT_STREQ(depth->GetName(), "Deferred BasePassDepth");
    EXPECT_EQ(depth->GetColorFormat(), 1);
    EXPECT_EQ(depth->GetDepthFormat(), 2);
    EXPECT_EQ(context.builtinTextures[5], nullptr) << "no depth copy on OpenGL ES 2";
    ReleaseBuiltinRenderTextures(context);

    // Renders the same scene with the device's own kind: a twice and b once make three draws, and
    // slot 6 stays empty.
    gDraws.clear();
    Render(2);
    EXPECT_EQ(gDraws.size(), 3u) << "elsewhere no base-depth pass";
    EXPECT_EQ(context.builtinTextures[6], nullptr);
    ReleaseBuiltinRenderTextures(context);
}

// The pre-pass path's depth-normals texture also gets the objects drawn forward after it: the
// leftovers (whose depth the loop drew itself) and the transparent objects, each through the
// depth-normals shader's subshader of its "RenderType".
TEST_F(DeferredShadingTest, ForwardDrawnObjectsJoinThePrePassDepthNormalsTexture)
{
    TestScriptMapper shaders;
    shaders.AddText("Hidden/Internal-CombineDepthNormals",
        ("Shader \"Hidden/Internal-CombineDepthNormals\" { SubShader { " + Pass(nullptr, "combine")
            + "} Fallback Off }")
            .c_str());
    // One subshader for each "RenderType" that the two forward objects carry. An object whose type
    // has no subshader here would not be drawn into the texture.
    shaders.AddText("Hidden/Camera-DepthNormalTexture",
        ("Shader \"Hidden/Camera-DepthNormalTexture\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } "
            + Pass(nullptr, "depthnormals") + "} SubShader { Tags { \"RenderType\" = \"Transparent\" } "
            + Pass(nullptr, "depthnormals") + "} Fallback Off }")
            .c_str());
    AddRenderer("a", MakeMaterial(kPrePassObjectShader));
    AddRenderer("b",
        MakeMaterial("Shader \"Test/OpaqueForward\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } "
            + Pass("ForwardBase", "forward") + "} Fallback Off }"));
    AddRenderer("t",
        MakeMaterial("Shader \"Test/TransparentForward\" { SubShader { Tags { \"Queue\" = \"Transparent\" "
                     "\"RenderType\" = \"Transparent\" } "
            + Pass("ForwardBase", "forward") + "} Fallback Off }"));
    // With mode 0 no depth-normals texture is asked for and the draws are those of the plain path.
    // With mode 2, b and t are drawn once more. The extra draw of b comes before the first of t,
    // so the opaque objects are complete before the transparent ones start.
    const struct
    {
        int depthTextureMode;
        std::vector<std::string> draws;
    } cases[] = {
        {0, {"draw a", "draw a", "draw b", "draw t"}},
        {2, {"draw a", "draw a", "draw b", "draw b", "draw t", "draw t"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.depthTextureMode);
        m_Camera->SetDepthTextureMode(c.depthTextureMode);
        gDraws.clear();
        Render(2);
        std::vector<std::string> draws;
        for (const auto& draw : gDraws)
            draws.push_back(draw.second);
        EXPECT_EQ(draws, c.draws) << "a in the normals and final passes; b and t forward, then into the texture";
        ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
    }
    m_Camera->SetDepthTextureMode(0);
}

// The combine material follows its shader: once the shaders are unloaded and loaded again, the
// depth-normals texture is still combined, from the shader of that name now.
TEST_F(DeferredShadingTest, TheDepthNormalsCombineSurvivesAShaderReload)
{
    AddRenderer("a", MakeMaterial(kPrePassObjectShader));
    m_Camera->SetDepthTextureMode(2);
    std::vector<std::vector<std::string>> sequences;
    // The mapper lives inside the loop, so its shaders go away at the end of a turn and the next
    // turn makes new ones under the same name. A combine material kept from the first turn would
    // still be built on the shader that is gone.
    for (int load = 0; load < 2; ++load)
    {
        TestScriptMapper shaders;
        shaders.AddText("Hidden/Internal-CombineDepthNormals",
            ("Shader \"Hidden/Internal-CombineDepthNormals\" { SubShader { " + Pass(nullptr, "combine")
                + "} Fallback Off }")
                .c_str());
        // Needed for Sequence, which stops merging at a draw that was noted before the current
        // render.
        gDraws.clear();
        Render(2);
        sequences.push_back(Sequence());
        ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
    }
    m_Camera->SetDepthTextureMode(0);
    // Without this, two renders that both left out the combine would compare equal and pass.
    ASSERT_NE(std::count(sequences[0].begin(), sequences[0].end(), "DrawBuffers"), 0);
    EXPECT_EQ(sequences[1], sequences[0]) << "the second load's combine draws as the first";
}

// The opaque orders of both deferred paths: a device that makes front-to-back order unnecessary
// (both back ends) sorts by material first; otherwise the nearer distance bucket draws first.
TEST_F(DeferredShadingTest, BothDeferredPathsUseDistanceBucketsOnlyWhereTheDeviceNeedsThem)
{
    struct Case
    {
        int path;
        bool sortUnneeded;
        const char* first;
    };
    // The far object's material comes first in material order and the near object comes first by
    // distance. The name of the first draw therefore tells which of the two orders the loop used.
    for (const Case c : {Case {3, true, "draw far"}, Case {3, false, "draw near"}, Case {2, true, "draw far"},
             Case {2, false, "draw near"}})
    {
        const std::string& shader = c.path == 3 ? kDeferredObjectShader : kPrePassObjectShader;
        // Objects made at run time get ever lower ids: the far renderer's material, made last,
        // comes first in the material order.
        const InstanceID nearMaterial = MakeMaterial(shader);
        const InstanceID farMaterial = MakeMaterial(shader);
        ASSERT_LT(farMaterial, nearMaterial);
        // The two objects have the same bounds, so this offset is all that sets their distances
        // apart. It is large enough to put them in different distance buckets.
        AddRenderer("far", farMaterial).SetSortOffset(100000.0f);
        AddRenderer("near", nearMaterial);
        GetGraphicsCaps().renderLoopFlag = c.sortUnneeded;
        gDraws.clear();
        Render(c.path);
        ASSERT_FALSE(gDraws.empty());
        EXPECT_EQ(gDraws.front().second, c.first) << "path " << c.path << ", sort unneeded " << c.sortUnneeded;
        ReleaseBuiltinRenderTextures(m_Camera->GetRenderLoopContext());
        // The next case brings its own pair, whose materials are newer and have lower ids.
        m_Renderers.clear();
    }
}

// The leftovers' depth pass runs with the device's depth-pass bias only where the device asks for
// it; in linear colour space the G-buffer's first two targets are linear only where the device's
// linear G-buffer capability says so, and sRGB otherwise.
TEST_F(DeferredShadingTest, TheLeftoverDepthBiasAndTheLinearGBufferFollowTheirCapabilities)
{
    // Has a "ShadowCaster" pass, which is what the depth pass draws the leftover with. The object
    // is thus drawn twice, once for depth and once forward.
    const std::string caster = "Shader \"Test/ForwardCaster\" { SubShader { " + Pass("ForwardBase", "leftover")
        + Pass("ShadowCaster", "caster") + "} Fallback Off }";
    auto* settings = static_cast<PlayerSettings*>(
        Object::CreateByClassID(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // In linear colour space the choice between linear and sRGB targets arises at all. The hook
    // below also reports sRGB support, so the setting does not depend on the real device.
    settings->m_ActiveColorSpace = 1;
    SetGameManager(kPlayerSettingsSlot, settings);
    const PlayerSettingsGraphicsHooks savedHooks = GetPlayerSettingsGraphicsHooks();
    PlayerSettingsGraphicsHooks hooks = savedHooks;
    hooks.supportsSRGB = [] { return true; };
    SetPlayerSettingsGraphicsHooks(hooks);
    GetGraphicsCaps().supportsDepthStencilTexture = true;
    m_Camera->SetDepthTextureMode(1);
    AddRenderer("a", MakeMaterial(kDeferredObjectShader));
    AddLight(kLightDirectional);
    // Both capabilities change together, but they are checked through separate results: the
    // leftover's recorded biases and the format of the first two G-buffer targets.
    for (const bool flag : {false, true})
    {
        DrawLogRenderer& leftover = AddRenderer("leftover", MakeMaterial(caster));
        GetGraphicsCaps().depthBiasFlag = flag;
        GetGraphicsCaps().gbufferFlag = flag;
        Render();
        const std::vector<float>& biases = leftover.m_DrawnDepthBiases;
        // Of the leftover's draws only the one in the depth pass may have the bias. A count of 2
        // would mean that it leaked into the forward draw.
        EXPECT_EQ(std::count(biases.begin(), biases.end(), 1.0f), flag ? 1 : 0) << "depth bias flag " << flag;
        EXPECT_EQ(GetCamerasTestDevice().GlobalDepthBias(), 0.0f) << "the bias is reset after the depth pass";
        RenderLoopContext& context = m_Camera->GetRenderLoopContext();
        for (int i = 10; i < 12; ++i)
        {
            ASSERT_NE(context.builtinTextures[i], nullptr);
            EXPECT_EQ(context.builtinTextures[i]->GetSRGBReadWrite(), !flag) << "G-buffer flag " << flag << ", " << i;
        }
        ReleaseBuiltinRenderTextures(context);
        // Removes the leftover only, so the next turn adds a fresh one with an empty list of
        // biases. Object "a" and the light stay for both turns.
        m_Renderers.pop_back();
    }
    // The hooks and the slot are global and TearDown does not touch them. The slot is cleared
    // before the settings object it points to is destroyed.
    SetPlayerSettingsGraphicsHooks(savedHooks);
    SetGameManager(kPlayerSettingsSlot, nullptr);
    DestroyObjectNow(settings);
}
