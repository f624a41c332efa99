// The forward loop end to end on the cameras' recording device: shaders with lit passes, lights
// handed in as a cull would, and renderers that log what each draw saw.
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/RenderLoops/ForwardLightBinders.h"
#include "Runtime/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/RenderLoops/Tests/NullGlslProgram.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Reads the device's value at the moment of the call, so a renderer that calls this while drawing
// records what was set for that very draw.
Vector4f ForwardBuiltinVector(const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
    return GetGfxDevice()->GetBuiltinParams().vectors[index];
}

// "%g" drops trailing zeros, so 1.0 becomes "1" and the expected logs can be written with short
// numbers.
std::string FormatForwardValue(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

// Logs "<name>:<x of _LightColor0>" for a single draw, with "@x,y,w,h" of the scissor when it is
// narrower than the 640 x 360 screen, and "M<names>" for a multi-draw.
class ForwardLogRenderer : public BaseRenderer
{
public:
    // All renderers and renderables of a test share the log by reference, which makes their
    // relative order visible.
    ForwardLogRenderer(std::string name, InstanceID material, std::vector<std::string>& log)
        : BaseRenderer(kRendererTypeSprite)
        , m_Name(std::move(name))
        , m_Material(material)
        , m_Log(log)
    {
    }
    void Render(int, const VertexChannelBinding&) override
    {
        std::string entry = m_Name + ":" + FormatForwardValue(ForwardBuiltinVector("_LightColor0").x);
        // Only the size is compared, so a full-screen rectangle adds nothing to the entry, and the
        // position is written just when the scissor is smaller.
        const RectInt scissor = GetGfxDevice()->GetScissorRect();
        if (scissor.width != kTestScreenWidth || scissor.height != kTestScreenHeight)
            entry += "@" + std::to_string(scissor.x) + "," + std::to_string(scissor.y) + ","
                + std::to_string(scissor.width) + "," + std::to_string(scissor.height);
        m_Log.push_back(entry);
    }
    bool SupportsBatching() const override { return true; }
    // A multi-draw logs names but no light colour or scissor. Tests that need those values have to
    // make the objects draw singly.
    void RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding&) override
    {
        std::string entry = "M";
        for (int i = 0; i < count; ++i)
            entry += static_cast<ForwardLogRenderer*>(instances[i].renderer)->m_Name;
        m_Log.push_back(entry);
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    // The loop finds the shader through this ID, so the material must stay alive until rendering
    // is done.
    InstanceID GetMaterialInstanceID(int) const override { return m_Material; }
    void UpdateTransformInfo() override { }
    // Written straight into the base class's field, as no scene object supplies a lightmap
    // placement here.
    void SetLightmapScaleOffset(const Vector4f& value) { m_LightmapST = value; }
    void SetTransformType(int type) { m_TransformType = type; }

private:
    std::string m_Name;
    InstanceID m_Material;
    std::vector<std::string>& m_Log;
};

// A logging renderer with shader values of its own, as a sprite holds its texture.
class ForwardSheetRenderer : public ForwardLogRenderer
{
public:
    // An arbitrary property ID, shared with TextureIDWhoseSheetHashes so that the sheet built
    // there hashes like the one a renderer holds.
    static constexpr int32_t kTextureProperty = 4711;
    ForwardSheetRenderer(std::string name, InstanceID material, std::vector<std::string>& log, int32_t textureID)
        : ForwardLogRenderer(std::move(name), material, log)
    {
        // The sheet is constructed in place on memory from the engine's allocator under the shader
        // label, and the base class's pointer refers to it from then on.
        void* memory
            = AllocateForNew(sizeof(ShaderPropertySheet), kMemShader, alignof(ShaderPropertySheet), __FILE__, __LINE__);
        m_CustomProperties = new (memory) ShaderPropertySheet(kMemShader);
        m_CustomProperties->SetTextureID(kTextureProperty, textureID, 2);
        // Must follow the last change to the sheet, because the loop sorts and matches renderers
        // by the stored hash.
        m_CustomProperties->ComputeHash();
    }
};

// Logs its bare name without a colon, so a renderable is easy to tell from an object's draw in the
// expected lists.
class ForwardLogRenderable : public Renderable
{
public:
    ForwardLogRenderable(std::string name, std::vector<std::string>& log)
        : m_Name(std::move(name))
        , m_Log(log)
    {
    }
    void RenderRenderable(const CullingOutput&, ShaderPassContext&) override { m_Log.push_back(m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

// One base and one additive pass, so pixel lights can be drawn one by one. The fallback is off in
// all these shaders, so no pass from elsewhere adds a draw.
constexpr const char kLitShaderText[]
    = "Shader \"Test/Lit\" { SubShader { "
      "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Program \"vp\" { SubProgram { \"base\" } } "
      "Program \"fp\" { SubProgram { \"base\" } } } "
      "Pass { Tags { \"LightMode\" = \"ForwardAdd\" } Program \"vp\" { SubProgram { \"add\" } } "
      "Program \"fp\" { SubProgram { \"add\" } } } } Fallback Off }";
// Without an additive pass a point light has no pass of its own to draw in, which leaves one draw
// per object and lets neighbours batch.
constexpr const char kBaseOnlyShaderText[]
    = "Shader \"Test/BaseOnly\" { SubShader { "
      "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Program \"vp\" { SubProgram { \"base\" } } "
      "Program \"fp\" { SubProgram { \"base\" } } } } Fallback Off }";
// A grab pass applies without channel bindings: it cannot draw.
constexpr const char kBrokenShaderText[] = "Shader \"Test/Broken\" { SubShader { GrabPass { } } Fallback Off }";
// Neither pass has a light mode tag, and both are drawn for each object.
constexpr const char kTwoPassShaderText[]
    = "Shader \"Test/TwoPass\" { SubShader { "
      "Pass { Program \"vp\" { SubProgram { \"one\" } } Program \"fp\" { SubProgram { \"one\" } } } "
      "Pass { Program \"vp\" { SubProgram { \"two\" } } Program \"fp\" { SubProgram { \"two\" } } } } "
      "Fallback Off }";
// The base-only shader with one more tag, so whatever differs between the two comes from the soft
// vegetation option.
constexpr const char kSoftVegetationShaderText[]
    = "Shader \"Test/SoftVegetation\" { SubShader { "
      "Pass { Tags { \"LightMode\" = \"ForwardBase\" \"RequireOptions\" = \"SoftVegetation\" } "
      "Program \"vp\" { SubProgram { \"base\" } } Program \"fp\" { SubProgram { \"base\" } } } } Fallback Off }";

// A quality level with four pixel lights, GL ES programs that build, a camera, and lights and
// renderers handed to the loop as one cull's output.
class ForwardLoopTest : public CameraTest
{
protected:
    // The caps and the program factory must be in place before a test makes its first material,
    // since the shader text holds words such as "base" that are no real GLSL and build only
    // through the null factory.
    void SetUp() override
    {
        CameraTest::SetUp();
        Level().pixelLightCount = 4;
        Level().softVegetation = false;
        // A full copy is taken before the API level is changed, so TearDown can put back every
        // field.
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().gl.apiLevel = 2;
        SetGlslGpuProgramFactory(&BuildNullGlslProgram);
        // The render manager is made once and not taken down here, so later tests in the same
        // process find it and skip this.
        if (GetRenderManagerPtr() == nullptr)
            InitializeRenderManager();
        m_Camera = &MakeCamera("forward", Vector3f(0, 0, -10));
    }
    // Takes things apart from user to used: the cull output points at renderers and lights, and
    // the renderers name materials by ID, so the output goes first and the objects last.
    void TearDown() override
    {
        m_Output.reset();
        // The light data belong to m_LightData. The pointers are cleared so that no VisibleLight
        // still refers to them when it is destroyed.
        for (VisibleLight& light : m_Lights)
            light.data = nullptr;
        m_Renderers.clear();
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        // Factory and caps are global to the process; left as they are, they would change what
        // later tests see.
        SetGlslGpuProgramFactory(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }
    QualitySetting& Level() { return m_Quality.Level(); }

    // Each call makes a new shader as well as a new material, even for the same text. Tests that
    // want objects to share a pass must therefore call it once and reuse the result.
    Radir::Material* MakeMaterial(const char* shaderText, int queue = -1)
    {
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(shaderText));
        // Both objects are listed for TearDown, which destroys them; callers keep the returned
        // pointer without owning it.
        m_Objects.push_back(shader);
        Radir::Material* material = Radir::Material::CreateMaterial(*shader, 0);
        material->SetCustomRenderQueue(queue);
        m_Objects.push_back(material);
        return material;
    }
    // A point light of colour (value, value, value), on screen in the given viewport rectangle.
    void AddPointLight(float value, const Rectf& screenRect = Rectf(0, 0, 1, 1))
    {
        // Each light's data sit in their own allocation, so the address stored in the VisibleLight
        // stays good when the vector grows.
        m_LightData.push_back(std::make_unique<SharedLightData>());
        SharedLightData& data = *m_LightData.back();
        data.m_Type = kLightPoint;
        // The precalculated colour is set by hand, as no light component exists to compute it. It
        // is the value the log shows, so different lights get different numbers.
        data.m_Precalc.color = Vector4f(value, value, value, 1.0f);
        VisibleLight light;
        light.data = &data;
        light.type = kLightPoint;
        light.onScreen = true;
        // No layer is masked out, so which objects a light reaches depends on the lists given to
        // AddRenderer.
        light.cullingMask = 0xFFFFFFFFu;
        light.screenRect = screenRect;
        m_Lights.push_back(light);
    }
    // A renderer at the origin lit by the lights `lights` (indices into the added lights, most
    // important first).
    void AddRenderer(const char* name, Radir::Material* material, std::vector<int> lights = {})
    {
        // m_RendererLights runs parallel to m_Renderers: every renderer added needs one list, even
        // an empty one. Tests that start over must clear both.
        m_Renderers.push_back(std::make_unique<ForwardLogRenderer>(name, material->GetInstanceID(), m_Log));
        m_RendererLights.push_back(std::move(lights));
    }
    void AddSheetRenderer(const char* name, Radir::Material* material, int32_t textureID)
    {
        m_Renderers.push_back(
            std::make_unique<ForwardSheetRenderer>(name, material->GetInstanceID(), m_Log, textureID));
        // The empty list keeps the two vectors in step, and the renderer counts as unlit.
        m_RendererLights.emplace_back();
    }
    // Renders the camera through the loop with everything added so far.
    void Render(int renderingPath = 1)
    {
        // Held in a member, so the output lives on after the loop returns, until the next Render
        // or TearDown replaces it.
        m_Output = std::make_unique<CullingOutput>();
        CullingOutput& output = *m_Output;
        output.renderingPath = renderingPath;
        for (const VisibleLight& light : m_Lights)
            output.visibleLights.lights.push_back(light);
        // Offsets have one entry more than there are renderers: the lights of renderer i run from
        // offsets[i] up to offsets[i + 1]. Lists {0}, {} and {0, 1} give the offsets 0, 1, 1, 3.
        output.objectLights.offsets.push_back(0);
        for (size_t i = 0; i < m_Renderers.size(); ++i)
        {
            VisibleNode node;
            // All nodes have the same bounds, so distance to the camera cannot order them, and
            // queue, state and list order decide.
            node.worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            node.renderer = m_Renderers[i].get();
            node.lodFade = i < m_Fades.size() ? m_Fades[i] : 0.0f;
            output.visibleNodes.push_back(node);
            // Importance falls by one per light, 100, 99 and so on, so the order in the test's
            // list becomes the order of importance.
            float importance = 100.0f;
            for (int light : m_RendererLights[i])
                output.objectLights.lightList.push_back(ObjectLightEntry {light, importance--});
            output.objectLights.offsets.push_back(int32_t(output.objectLights.lightList.size()));
        }
        DoRenderLoop(m_Camera->GetRenderLoopContext(), renderingPath, output, nullptr, false);
        // The output holds copies of the lights. Their data pointers are cleared for the same
        // reason as in TearDown, before the output is replaced by another Render.
        for (VisibleLight& light : output.visibleLights.lights)
            light.data = nullptr;
    }

    TestQualityManager m_Quality;
    GraphicsCaps m_SavedCaps;
    Camera* m_Camera = nullptr;
    // The shaders and materials made by the tests, in the order TearDown destroys them.
    std::vector<Object*> m_Objects;
    std::vector<std::unique_ptr<SharedLightData>> m_LightData;
    std::vector<VisibleLight> m_Lights;
    std::vector<std::unique_ptr<ForwardLogRenderer>> m_Renderers;
    std::vector<std::vector<int>> m_RendererLights;
    std::vector<float> m_Fades; // the nodes' LOD fades in renderer order, 0 past its end
    std::unique_ptr<CullingOutput> m_Output;
    std::vector<std::string> m_Log;
};

using Log = std::vector<std::string>;
} // namespace

TEST_F(ForwardLoopTest, TwoPixelLightsDrawTheBaseThenOneAdditivePassPerLightInItsScissor)
{
    // On the 640 x 360 screen this rectangle becomes x = 0.25 * 640 = 160, y = 0.25 * 360 = 90,
    // width 320 and height 180. The second light covers the right half: 320, 0, 320, 360.
    AddPointLight(1.0f, Rectf(0.25f, 0.25f, 0.5f, 0.5f));
    AddPointLight(2.0f, Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    AddRenderer("a", MakeMaterial(kLitShaderText), {0, 1});
    Render();
    // No main light: the base pass draws black, on the whole screen.
    EXPECT_EQ(m_Log, (Log {"a:0", "a:1@160,90,320,180", "a:2@320,0,320,360"}));
}

TEST_F(ForwardLoopTest, WithoutPixelLightsTheAdditivePassIsNotDrawn)
{
    // The light still reaches the object, but with no pixel lights allowed the additive pass has
    // nothing to draw. It would log "a:1".
    Level().pixelLightCount = 0;
    AddPointLight(1.0f);
    AddRenderer("a", MakeMaterial(kLitShaderText), {0});
    Render();
    EXPECT_EQ(m_Log, (Log {"a:0"}));
}

TEST_F(ForwardLoopTest, NeighboursOfOneMaterialTakeTheAdditivePassOnlyWhenAPixelLightReachesThem)
{
    AddPointLight(1.0f);
    Radir::Material* material = MakeMaterial(kLitShaderText);
    AddRenderer("a", material);
    AddRenderer("b", material, {0});
    AddRenderer("c", material, {0});
    AddRenderer("d", material);
    Render();
    // All four base passes come before the first additive one, because an additive pass blends
    // onto what the base passes have drawn.
    EXPECT_EQ(m_Log, (Log {"a:0", "b:0", "c:0", "d:0", "b:1", "c:1"})) << "only b and c are lit per pixel";
}

TEST_F(ForwardLoopTest, ADeferredPathCameraRendersForward)
{
    AddPointLight(1.0f);
    AddRenderer("a", MakeMaterial(kLitShaderText), {0});
    m_Camera->SetRenderingPath(3);
    // The path the camera reports is what goes to the loop below, not the 3 that was asked for.
    const int path = m_Camera->GetRenderingPath();
    EXPECT_EQ(path, 1) << "this platform has no deferred shading";
    Render(path);
    EXPECT_EQ(m_Log, (Log {"a:0", "a:1"}));
}

TEST_F(ForwardLoopTest, RenderablesDrawInQueueOrderBetweenTheObjects)
{
    struct Case
    {
        const char* name;
        std::vector<int> objectQueues;
        Log expected;
    };
    // A renderable goes before objects of its own queue number: R2000 is drawn ahead of the object
    // at 2000. With objects at 1999 and 2500 it falls between the two, and R3000 follows both.
    const Case cases[] = {
        {"before the first object at 2000 or above", {1000, 2000, 3000}, {"o0:0", "R2000", "o1:0", "R3000", "o2:0"}},
        {"at the end of the opaque list", {1000}, {"o0:0", "R2000", "R3000"}},
        {"after every lower queue", {1999, 2500}, {"o0:0", "R2000", "o1:0", "R3000"}},
    };
    for (const Case& test : cases)
    {
        m_Log.clear();
        // Each case starts without renderers. The materials of earlier cases stay until TearDown,
        // which does no harm because nothing refers to them.
        m_Renderers.clear();
        m_RendererLights.clear();
        ForwardLogRenderable at2000("R2000", m_Log);
        ForwardLogRenderable at3000("R3000", m_Log);
        GetRenderManager().AddCameraRenderable(&at2000, 2000);
        GetRenderManager().AddCameraRenderable(&at3000, 3000);
        for (size_t i = 0; i < test.objectQueues.size(); ++i)
            AddRenderer(("o" + std::to_string(i)).c_str(), MakeMaterial(kBaseOnlyShaderText, test.objectQueues[i]));
        Render();
        // The manager was given the addresses of two locals, so they must be removed before the
        // loop body ends.
        GetRenderManager().RemoveCameraRenderable(&at2000);
        GetRenderManager().RemoveCameraRenderable(&at3000);
        EXPECT_EQ(m_Log, test.expected) << test.name;
    }
}

TEST_F(ForwardLoopTest, APassThatFailsToApplyDrawsNothingAndTheLoopGoesOn)
{
    // Queue 1000 puts the broken material first, so the failure happens while there is still an
    // object to draw.
    AddRenderer("x", MakeMaterial(kBrokenShaderText, 1000));
    AddRenderer("a", MakeMaterial(kBaseOnlyShaderText, 2000));
    GfxDeviceStats& stats = GetGfxDevice()->GetFrameStats();
    // The counter runs on across renders, so tests compare the difference and not the value
    // itself.
    const int32_t before = stats.setPassCalls;
    Render();
    // The failed application counts as well, which shows that the loop did try the broken pass and
    // did not just skip the object.
    EXPECT_EQ(stats.setPassCalls - before, 2) << "both passes were applied";
    EXPECT_EQ(m_Log, (Log {"a:0"}));
}

TEST_F(ForwardLoopTest, ObjectsSharingMaterialAndLightsShareOneAppliedPass)
{
    AddPointLight(1.0f);
    AddPointLight(2.0f);
    Radir::Material* material = MakeMaterial(kBaseOnlyShaderText);
    // Without an additive pass the point lights light per vertex.
    AddRenderer("a", material, {0});
    AddRenderer("b", material, {0});
    // Same material and pass as a and b but the other light, so it needs an application of its
    // own. It logs 0 because a light handled per vertex does not set _LightColor0.
    AddRenderer("c", material, {1});
    GfxDeviceStats& stats = GetGfxDevice()->GetFrameStats();
    const int32_t before = stats.setPassCalls;
    Render();
    EXPECT_EQ(stats.setPassCalls - before, 2) << "a and b share one application, c has other lights";
    EXPECT_EQ(m_Log, (Log {"Mab", "c:0"}));
}

TEST_F(ForwardLoopTest, UnlitObjectsAfterALitOneKeepNoneOfItsLights)
{
    AddPointLight(1.0f);
    Radir::Material* material = MakeMaterial(kBaseOnlyShaderText);
    AddRenderer("a", material);
    AddRenderer("b", material, {0});
    AddRenderer("c", material);
    AddRenderer("d", material);
    GfxDeviceStats& stats = GetGfxDevice()->GetFrameStats();
    const int32_t before = stats.setPassCalls;
    Render();
    EXPECT_EQ(stats.setPassCalls - before, 3) << "b's light sets it apart from the unlit a, c and d";
    // a cannot join c and d because b is drawn in between. The third application is the one that
    // takes b's light away again.
    EXPECT_EQ(m_Log, (Log {"a:0", "b:0", "Mcd"}));
}

// The sheets of a and b lie at different addresses but hold the same texture, so both the sort and
// the state comparison have to go by value for the two to meet.
TEST_F(ForwardLoopTest, RenderersWithEqualOwnValuesShareOneAppliedPassAndOneMultiDraw)
{
    for (const int queue : {2000, 3000})
    {
        m_Log.clear();
        m_Renderers.clear();
        m_RendererLights.clear();
        Radir::Material* material = MakeMaterial(kBaseOnlyShaderText, queue);
        // Each has a sheet of its own; c's other texture sits between a and b in list order.
        AddSheetRenderer("a", material, 7);
        AddSheetRenderer("c", material, 9);
        AddSheetRenderer("b", material, 7);
        GfxDeviceStats& stats = GetGfxDevice()->GetFrameStats();
        const int32_t before = stats.setPassCalls;
        Render();
        EXPECT_EQ(stats.setPassCalls - before, 2)
            << "a and b share one application, c's texture breaks it; queue " << queue;
        Log drawn = m_Log;
        // Which group comes first depends on the sheets' hashes, so the log is sorted before the
        // comparison. Capitals sort before small letters, which puts "Mab" ahead of "c:0".
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (Log {"Mab", "c:0"})) << "queue " << queue;
    }
}

namespace
{
// A texture ID whose one-texture sheet, as a ForwardSheetRenderer holds it, hashes below 0 (or above).
int32_t TextureIDWhoseSheetHashes(bool negative)
{
    for (int32_t id = 1;; ++id)
    {
        // Built with the same property and arguments as in ForwardSheetRenderer's constructor; if
        // the two drift apart, the sign found here says nothing about the renderer's sheet.
        ShaderPropertySheet sheet(kMemShader);
        sheet.SetTextureID(ForwardSheetRenderer::kTextureProperty, id, 2);
        if ((sheet.ComputeHash() < 0) == negative)
            return id;
    }
}
} // namespace

// Neighbours of one material usually share the applied pass; each value of the applied state
// that one of them holds apart must still make it apply its own.
TEST_F(ForwardLoopTest, ANeighbourDifferingInOneValueOfTheAppliedStateAppliesItsOwnPass)
{
    // Shared by most cases, so that a and b start out equal and the one value a case changes is
    // the whole difference.
    Radir::Material* material = MakeMaterial(kBaseOnlyShaderText);
    struct Case
    {
        const char* name;
        // A function and not a ready list, because the renderers are cleared before each case and
        // must be made afterwards.
        std::function<void()> add; // adds a, then b apart from it in one value
        int setPasses;
        Log drawn;
    };
    const Case cases[] = {
        {"nothing apart",
            [&]
            {
                AddRenderer("a", material);
                AddRenderer("b", material);
            },
            1, {"Mab"}},
        {"other material of the shader",
            [&]
            {
                // A second material on the same shader, so the shader pointer matches and just the
                // material differs. MakeMaterial would have changed both.
                Radir::Material* other = Radir::Material::CreateMaterial(*material->GetShader(), 0);
                m_Objects.push_back(other);
                AddRenderer("a", material);
                AddRenderer("b", other);
            },
            2, {"a:0", "b:0"}},
        {"other shader",
            [&]
            {
                AddRenderer("a", material);
                // The text is the same, yet MakeMaterial builds a second shader from it, and
                // shaders are told apart by identity.
                AddRenderer("b", MakeMaterial(kBaseOnlyShaderText));
            },
            2, {"a:0", "b:0"}},
        // The sorts order by the values' hash, none being 0: one sheet each side of it.
        {"own values before none",
            [&]
            {
                // A negative hash sorts a before b, whose missing sheet counts as 0. The next case
                // uses a positive hash to get the change from no sheet to a sheet instead.
                AddSheetRenderer("a", material, TextureIDWhoseSheetHashes(true));
                AddRenderer("b", material);
            },
            2, {"a:0", "b:0"}},
        {"own values after none",
            [&]
            {
                AddRenderer("a", material);
                AddSheetRenderer("b", material, TextureIDWhoseSheetHashes(false));
            },
            2, {"a:0", "b:0"}},
        {"a lightmap",
            [&]
            {
                AddRenderer("a", material);
                AddRenderer("b", material);
                // back() is b, the renderer added last, so a stays without a lightmap.
                m_Renderers.back()->SetLightmapIndex(0);
            },
            2, {"a:0", "b:0"}},
        {"odd negative scale",
            [&]
            {
                AddRenderer("a", material);
                AddRenderer("b", material);
                m_Renderers.back()->SetTransformType(4);
            },
            2, {"a:0", "b:0"}},
        {"a LOD fade",
            [&]
            {
                AddRenderer("a", material);
                AddRenderer("b", material);
                // Fades go by the renderers' places: 0 for a, 0.5 for b. The list is cleared
                // before each case, or this fade would leak into the next one.
                m_Fades = {0.0f, 0.5f};
            },
            2, {"a:0", "b:0"}},
        {"the second pass of one renderer",
            [&] { AddRenderer("a", MakeMaterial(kTwoPassShaderText)); }, 2,
            {"a:0", "a:0"}},
    };
    for (const Case& test : cases)
    {
        m_Log.clear();
        m_Renderers.clear();
        m_RendererLights.clear();
        m_Fades.clear();
        test.add();
        GfxDeviceStats& stats = GetGfxDevice()->GetFrameStats();
        const int32_t before = stats.setPassCalls;
        Render();
        EXPECT_EQ(stats.setPassCalls - before, test.setPasses) << test.name;
        Log drawn = m_Log;
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, test.drawn) << test.name;
    }
}

// Neighbours that share the applied pass still draw apart where the loop flushes or binds
// between them, also after a run of them has begun: the third renderer is the one apart.
TEST_F(ForwardLoopTest, ARunSharingTheAppliedPassBreaksWhereTheLoopFlushesOrBindsBetweenNeighbours)
{
    struct Case
    {
        const char* name;
        const char* shader;
        // The place counts from 0, so a case can single out the third renderer, c, with place ==
        // 2.
        std::function<void(ForwardLogRenderer&, size_t)> set; // each renderer by its place
        int setPasses;
        Log drawn;
    };
    // The lambdas capture this by reference, so it has to be declared before the table and outlive
    // the loop.
    const Vector4f scaleOffset(0.5f, 0.5f, 0.25f, 0.0f);
    const Case cases[] = {
        {"nothing apart", kBaseOnlyShaderText, [](ForwardLogRenderer&, size_t) { }, 1, {"Mabc"}},
        {"two passes each: every pass draws alone", kTwoPassShaderText, [](ForwardLogRenderer&, size_t) { }, 2,
            {"a:0", "a:0", "b:0", "b:0", "c:0", "c:0"}},
        {"one lightmap, one scale-offset", kBaseOnlyShaderText,
            [&](ForwardLogRenderer& renderer, size_t)
            {
                renderer.SetLightmapIndex(0);
                renderer.SetLightmapScaleOffset(scaleOffset);
            },
            1, {"Mabc"}},
        {"one lightmap, the third's scale-offset apart", kBaseOnlyShaderText,
            [&](ForwardLogRenderer& renderer, size_t place)
            {
                // All three keep one lightmap, so a single application serves them. The
                // scale-offset is bound per draw, and c's other value makes the pending a and b
                // draw first: "Mab", then "c:0".
                renderer.SetLightmapIndex(0);
                renderer.SetLightmapScaleOffset(place == 2 ? Vector4f(1.0f, 1.0f, 0.5f, 0.5f) : scaleOffset);
            },
            1, {"Mab", "c:0"}},
    };
    for (const Case& test : cases)
    {
        m_Log.clear();
        m_Renderers.clear();
        m_RendererLights.clear();
        Radir::Material* material = MakeMaterial(test.shader);
        for (const char* name : {"a", "b", "c"})
        {
            AddRenderer(name, material);
            // The renderer just added is the last one, so its place is the size less one.
            test.set(*m_Renderers.back(), m_Renderers.size() - 1);
        }
        GfxDeviceStats& stats = GetGfxDevice()->GetFrameStats();
        const int32_t before = stats.setPassCalls;
        Render();
        // With two passes there are six draws but two applications: the objects share each pass,
        // while none of the draws are joined.
        EXPECT_EQ(stats.setPassCalls - before, test.setPasses) << test.name;
        Log drawn = m_Log;
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, test.drawn) << test.name;
    }
}

TEST_F(ForwardLoopTest, ASoftVegetationPassDrawsOnlyWithSoftVegetationOn)
{
    for (const bool soft : {false, true})
    {
        m_Log.clear();
        m_Renderers.clear();
        m_RendererLights.clear();
        // The setting has to be written before Render. SetUp's off state is covered by the first
        // round, so the second shows that the same shader does draw once it is on.
        Level().softVegetation = soft;
        AddRenderer("v", MakeMaterial(kSoftVegetationShaderText));
        Render();
        EXPECT_EQ(m_Log, soft ? Log {"v:0"} : Log {}) << "soft vegetation " << soft;
    }
}

// Before it draws, the camera hands billboards its own facing: the camera looks down +z, so the
// billboards' tangent is +x and their yaw three quarters of a turn.
TEST_F(ForwardLoopTest, TheCameraSetsTheBillboardValuesBeforeItRenders)
{
    const int32_t facePosition = ShaderKeywordRegistry::GetOrCreate("BILLBOARD_FACE_CAMERA_POS");
    // On comes first, so the second round also shows that the keyword is switched off again and
    // does not merely stay unset.
    for (const bool flag : {true, false})
    {
        Level().billboardsFaceCameraPosition = flag;
        // No renderers were added: the billboard values are set even when there is nothing to
        // draw.
        Render();
        EXPECT_EQ(GetDefaultPassContext().keywords.IsEnabled(facePosition), flag);
    }
    EXPECT_EQ(ForwardBuiltinVector("radir_BillboardTangent"), Vector4f(1, 0, 0, 0));
    EXPECT_EQ(ForwardBuiltinVector("radir_BillboardNormal"), Vector4f(0, 0, -1, 0));
    const Vector4f params = ForwardBuiltinVector("radir_BillboardCameraParams");
    EXPECT_EQ(Vector3f(params.x, params.y, params.z), Vector3f(0, 0, -10));
    // Three quarters of a turn in radians: 1.5 * pi = 4.712389.
    EXPECT_FLOAT_EQ(params.w, 4.712389f);
}

TEST(ForwardLightBinders, SphericalHarmonicsBecomeSevenVectors)
{
    SphericalHarmonicsL2 sh;
    // Nine coefficients per colour, one colour after another. Distinct numbers make a swapped
    // index or colour show up in the result.
    for (int i = 0; i < 27; ++i)
        sh.sh[i] = float(i + 1);
    RenderNodeBatcher batcher;
    LightProbeSHBinder binder(batcher);
    binder.Bind(sh);
    // Red c0..c8 = 1..9, green 10..18, blue 19..27.
    const struct
    {
        // Per colour, SHA holds c3, c1, c2 and c0 - c6, and SHB holds c4, c5, 3 * c6 and c7. The
        // c6 term is multiplied by 3z² - 1, so its constant part moves into SHA's w: for red, 1 -
        // 7 = -6. SHC gathers c8 of the three colours.
        const char* name;
        Vector4f expected;
    } vectors[] = {
        {"radir_SHAr", Vector4f(4, 2, 3, 1 - 7)},
        {"radir_SHAg", Vector4f(13, 11, 12, 10 - 16)},
        {"radir_SHAb", Vector4f(22, 20, 21, 19 - 25)},
        {"radir_SHBr", Vector4f(5, 6, 3 * 7, 8)},
        {"radir_SHBg", Vector4f(14, 15, 3 * 16, 17)},
        {"radir_SHBb", Vector4f(23, 24, 3 * 25, 26)},
        {"radir_SHC", Vector4f(9, 18, 27, 1)},
    };
    for (const auto& vector : vectors)
        EXPECT_EQ(ForwardBuiltinVector(vector.name), vector.expected) << vector.name;
}

// Built-in values written after a pass was applied never reach that program by themselves: the
// binders' values go through the batcher's sheet to the device before the next draw, after the
// draws still pending with the old values.
TEST(ForwardLightBinders, ValuesReachTheNextDrawThroughThePerDrawSheetAfterPendingDrawsFlush)
{
    RecordingGfxDevice& device = GetCamerasTestDevice();
    // There is no fixture here to reset the device, and a scissor left over from another test
    // would add an "@" part to the entries.
    device.SetScissorRect(RectInt {0, 0, kTestScreenWidth, kTestScreenHeight});
    // The draws log the light colour, which a forward test run before this one may have left set.
    int lightColour = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightColor0", lightColour));
    device.GetBuiltinParams().vectors[lightColour] = Vector4f(0, 0, 0, 0);
    int32_t shAr = FastPropertyName::kInvalid;
    FastPropertyName::Init(shAr, "radir_SHAr");
    std::vector<std::string> log;
    // Called when a sheet reaches the device, so its entry falls between the draws and shows which
    // values were in force for each.
    device.m_OnShaderProperties = [&](const ShaderPropertySheet& sheet)
    {
        const int offset = sheet.FindVector(shAr);
        log.push_back("SHAr.x=" + (offset < 0 ? std::string("none") : FormatForwardValue(sheet.GetVector(offset).x)));
    };
    ForwardLogRenderer a("a", 0, log);
    ForwardLogRenderer b("b", 0, log);
    ForwardLogRenderer c("c", 0, log);
    const VertexChannelBinding channels = {};
    SphericalHarmonicsL2 first, second;
    // Coefficient 3 is red c3, which ends up in radir_SHAr.x, so the log tells the two probes
    // apart as 2 and 5.
    first.sh[3] = 2.0f;
    second.sh[3] = 5.0f;
    {
        RenderNodeBatcher batcher;
        LightProbeSHBinder binder(batcher);
        binder.Bind(first);
        batcher.AddRenderer(a, RendererDrawData(), 0, nullptr, channels);
        // Binding equal values again must not flush, or a and b would be drawn separately.
        binder.Bind(first);
        batcher.AddRenderer(b, RendererDrawData(), 0, nullptr, channels);
        // New values first draw a and b with the old ones, giving "SHAr.x=2" and "Mab", and only
        // then go into the sheet.
        binder.Bind(second);
        // One property for each of the seven vectors the binder writes.
        EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 7);
        // An immediate draw also takes the sheet along, so "SHAr.x=5" is logged right before
        // "c:0".
        batcher.RenderRendererNow(c, RendererDrawData(), 0, channels);
        EXPECT_EQ(batcher.GetProperties().GetPropertyCount(), 0) << "applied once, then emptied";
        // The sheet is empty by now, so this must not reach the device again; a further entry
        // would break the expected log.
        batcher.ApplyProperties();
    }
    // The callback refers to locals of this test and the device outlives them.
    device.m_OnShaderProperties = nullptr;
    const std::vector<std::string> expected = {"SHAr.x=2", "Mab", "SHAr.x=5", "c:0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(ForwardBuiltinVector("radir_SHAr").x, 5.0f) << "kept for passes applied later";
}

// The loop's ambient probe and default reflection are known bound by their address alone; a
// different value bound in between must not leave that address taken for bound.
TEST(ForwardLightBinders, AnUnchangingSourceBindsAgainAfterAnotherValueWasBound)
{
    RenderNodeBatcher batcher;
    LightProbeSHBinder shBinder(batcher);
    SphericalHarmonicsL2 ambient, block;
    ambient.sh[3] = 2.0f;
    block.sh[3] = 5.0f;
    shBinder.BindUnchanging(ambient);
    EXPECT_EQ(ForwardBuiltinVector("radir_SHAr").x, 2.0f);
    // This has to make the binder forget the ambient address. Otherwise the next BindUnchanging
    // would see a known address, do nothing and leave 5 in place.
    shBinder.Bind(block);
    EXPECT_EQ(ForwardBuiltinVector("radir_SHAr").x, 5.0f);
    shBinder.BindUnchanging(ambient);
    EXPECT_EQ(ForwardBuiltinVector("radir_SHAr").x, 2.0f) << "the ambient probe again after a light block";

    // Needed just to construct the renderer: nothing is drawn and the log is not checked.
    std::vector<std::string> log;
    ForwardLogRenderer renderer("r", 0, log);
    // The steps below expect BindRenderer to pick the fallback, which holds only for such a
    // renderer, so the test stops here if it does not.
    ASSERT_TRUE(RendererTakesDefaultReflection(renderer)) << "a renderer that uses no probes";
    ReflectionProbeBinder reflectionBinder(batcher);
    reflectionBinder.Init();
    ReflectionData fallback, probe;
    // Only x is read back: 2 stands for the fallback, 5 for the probe, and 0 for the emptied state
    // after Init.
    fallback.slots[0].decodeValues = Vector4f(2, 1, 0, 0);
    probe.slots[0].decodeValues = Vector4f(5, 1, 0, 0);
    const struct
    {
        const char* step;
        const ReflectionData* bound; // null: the renderer's, which is the fallback
        float expected;
    } steps[] = {
        {"the renderer's default", nullptr, 2.0f},
        {"a probe's data", &probe, 5.0f},
        {"the renderer's default again", nullptr, 2.0f},
        {"the same again", nullptr, 2.0f},
        {"emptied", nullptr, 0.0f},
        {"the default after emptying", nullptr, 2.0f},
    };
    for (const auto& step : steps)
    {
        // An expected 0 doubles as the mark of the emptying step, since neither set of data has 0
        // there.
        if (step.expected == 0.0f)
            reflectionBinder.Init();
        else if (step.bound != nullptr)
            reflectionBinder.Bind(*step.bound);
        else
            reflectionBinder.BindRenderer(renderer, fallback);
        // After emptying, the fallback's address is the same as before, yet 2 must come back, so
        // Init has to drop the remembered address as well as the values.
        EXPECT_EQ(ForwardBuiltinVector("radir_SpecCube0_HDR").x, step.expected) << step.step;
    }
}

TEST(ForwardLightBinders, LightmapScaleOffsetsFollowTheRendererOnlyWithALightmapAndNoStaticBatch)
{
    std::vector<std::string> log;
    ForwardLogRenderer renderer("r", 0, log);
    RenderNodeBatcher batcher;
    LightmapScaleOffsetBinder binder(batcher);
    // Scale 1 and offset 0, which leaves lightmap coordinates as they are.
    const Vector4f identity(1, 1, 0, 0);
    binder.Reset();
    EXPECT_EQ(ForwardBuiltinVector("radir_LightmapST"), identity);
    binder.Apply(renderer, 0);
    EXPECT_EQ(ForwardBuiltinVector("radir_LightmapST"), identity) << "no lightmap";
    // Four different values, so a mix-up of scale and offset or of x and y would be seen.
    renderer.SetLightmapScaleOffset(Vector4f(0.5f, 0.25f, 0.125f, 0.0625f));
    renderer.SetLightmapIndex(0);
    binder.Apply(renderer, 0);
    EXPECT_EQ(ForwardBuiltinVector("radir_LightmapST"), Vector4f(0.5f, 0.25f, 0.125f, 0.0625f));
    // The second argument is not 0 this time, which marks the draw as part of a static batch. The
    // renderer still has its lightmap and scale-offset, but they must not be used.
    binder.Apply(renderer, 3);
    EXPECT_EQ(ForwardBuiltinVector("radir_LightmapST"), identity) << "statically batched";
    EXPECT_EQ(ForwardBuiltinVector("radir_DynamicLightmapST"), identity);
}

TEST(ForwardRenderLoop, PassStatesMatchOnlyWithTheSameLightsAndFades)
{
    // ForwardPassStateEquals gets just the header's address, and the light pointers follow it
    // directly in memory. The array must therefore stay right behind the header.
    struct Block
    {
        ForwardLightBlock header;
        const VisibleLight* lights[2];
    };
    // The lights stay empty, as they are told apart by address.
    VisibleLight first;
    VisibleLight second;
    const auto make = [&](const VisibleLight* light, float pixelFade)
    {
        Block block;
        // The count limits the comparison to lights[0]; the second slot is left unset and must not
        // be looked at.
        block.header.pixelLightCount = 1;
        block.header.pixelFade = pixelFade;
        block.lights[0] = light;
        return block;
    };
    // Two separate entries, so the states have to be compared by content and cannot pass as one
    // and the same entry.
    const RenderPassEntry entries[2];
    struct Case
    {
        const char* name;
        Block other;
        bool equal;
    };
    const Block base = make(&first, 0.5f);
    // The fade has a tolerance: 5e-7 is several float steps at 0.5 and so a truly different
    // number, yet it lies within 1e-6 and counts as equal. 0.01 apart does not.
    const Case cases[] = {
        {"same lights", make(&first, 0.5f), true},
        {"fade within 1e-6", make(&first, 0.5f + 5e-7f), true},
        {"fade apart", make(&first, 0.51f), false},
        {"other light", make(&second, 0.5f), false},
    };
    for (const Case& test : cases)
    {
        ForwardPassState a {&entries[0], PassStateKey(), &base.header};
        ForwardPassState b {&entries[1], PassStateKey(), &test.other.header};
        EXPECT_EQ(ForwardPassStateEquals(a, b), test.equal) << test.name;
    }
    // A null block stands for a state without lights, which must differ from a state that has a
    // block.
    ForwardPassState noLights {&entries[1], PassStateKey(), nullptr};
    ForwardPassState a {&entries[0], PassStateKey(), &base.header};
    EXPECT_FALSE(ForwardPassStateEquals(a, noLights));
    EXPECT_TRUE(ForwardPassStateEquals(noLights, noLights)) << "the same entry";
}

TEST(ForwardRenderLoop, APassStateKeyChangesWithEachOfItsFields)
{
    // Stand-alone integers whose addresses serve as the material and shader, as the key is
    // compared by pointer here.
    int material = 0;
    int shader = 0;
    PassStateKey base;
    base.material = &material;
    base.shader = &shader;
    base.customPropertiesHash = 7;
    base.subshader = 2;
    base.lightmapIndices = 0xFFFEFFFEu;
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(PassStateKey&);
    };
    const Case cases[] = {
        {"material", [](PassStateKey& key) { key.material = nullptr; }},
        {"shader", [](PassStateKey& key) { key.shader = nullptr; }},
        {"values hash", [](PassStateKey& key) { key.customPropertiesHash = 8; }},
        {"subshader", [](PassStateKey& key) { key.subshader = 3; }},
        {"lightmaps", [](PassStateKey& key) { key.lightmapIndices = 0xFFFEFFFDu; }},
        {"fade sign", [](PassStateKey& key) { key.lodFade = 0.5f; }},
    };
    // The unchanged key must compare equal first; if it did not, every case below would pass
    // without showing anything.
    EXPECT_FALSE(PassStateKeyChanged(base, base));
    for (const Case& test : cases)
    {
        // A fresh copy per case keeps the difference down to the one field, so a field left out of
        // the comparison fails under its own name.
        PassStateKey other = base;
        test.change(other);
        EXPECT_TRUE(PassStateKeyChanged(base, other)) << test.name;
        EXPECT_TRUE(PassStateKeyChanged(other, base)) << test.name;
    }
}
