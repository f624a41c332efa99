/*
 * Checks how the lights of one object are chosen and what reaches the shaders for them. Candidates
 * with scores go into BuildObjectLightSet, which splits them into pixel and vertex lights and
 * works out fades at the limits. The setup functions then turn a set or a single light into
 * keywords on a ShaderPassContext and vectors and matrices on a recording device, where the tests
 * look them up by name. Further tests cover attenuation, scissor rectangles and the use of light
 * probes by renderers.
 */
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Probes/LightProbes.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Visible point lights (on screen, automatic) over their own shared data.
struct CandidateScene
{
    // Held by pointer so that the addresses stored in the visible records survive growth of the
    // vector.
    std::vector<std::unique_ptr<SharedLightData>> data;
    VisibleLights visible;

    ~CandidateScene()
    {
        // The records do not own these datas: drop them without releasing.
        for (VisibleLight& light : visible.lights)
            light.data = nullptr;
    }
    // The type goes into the visible record and not into the shared data, so a test that needs it
    // there sets m_Type itself.
    void Add(int type, int renderMode = 0)
    {
        data.push_back(std::make_unique<SharedLightData>());
        VisibleLight light;
        light.data = data.back().get();
        light.type = type;
        light.renderMode = renderMode;
        light.onScreen = true;
        light.cullingMask = 0xFFFFFFFFu;
        visible.lights.push_back(light);
    }
};

// Five candidates scored 10, 8, 6, 4 and 2 under a limit of two pixel lights.
ObjectLightSet SelectFiveWithTwoPixelLights(const CandidateScene& scene)
{
    // Each pair is an index into visible.lights and a score, best first, so the scene needs at
    // least five lights. The returned set points at those records, so the scene must outlive it
    // and gain no more lights.
    const LightCandidate candidates[] = {{0, 10}, {1, 8}, {2, 6}, {3, 4}, {4, 2}};
    ObjectLightSettings settings;
    settings.pixelLightLimit = 2;
    ObjectLightSet set;
    BuildObjectLightSet(set, candidates, 5, scene.visible, ObjectLightRenderer(), settings);
    return set;
}

Vector4f BuiltinLightVector(RecordingGfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
    // An unknown name has already failed the expectation above. The zero vector keeps the index of
    // -1 away from the array.
    return index >= 0 ? device.GetBuiltinParams().vectors[index] : Vector4f(0, 0, 0, 0);
}

bool LightKeywordOn(const ShaderPassContext& context, const char* name)
{
    return context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(name));
}

// A renderer whose probe use and lightmaps a test sets.
class ProbeTestRenderer : public BaseRenderer
{
public:
    ProbeTestRenderer(int probeUsage, uint16_t lightmap, uint16_t dynamicLightmap)
        : BaseRenderer(kRendererTypeDefault)
    {
        // The fields are set directly, so a test can combine any probe usage with any pair of
        // lightmap indices.
        m_LightProbeUsage = probeUsage;
        m_LightmapIndex = lightmap;
        m_DynamicLightmapIndex = dynamicLightmap;
    }
    void Render(int, const VertexChannelBinding&) override { }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    InstanceID GetMaterialInstanceID(int) const override { return 0; }
    void UpdateTransformInfo() override { }
};
} // namespace

TEST(LightSelectionTest, AttenuationCurve)
{
    struct Case
    {
        float x, expected;
    };
    // The input is the squared distance over the squared range, and the curve is 1 / (1 + 25x):
    // 0.64 gives 1 / (1 + 16). At x = 1 the formula alone would still give 1/26, but the light is
    // cut to 0 there.
    for (const Case& c : {Case {0.0f, 1.0f}, Case {0.64f, 1.0f / 17.0f}, Case {1.0f, 0.0f}, Case {2.0f, 0.0f}})
        EXPECT_NEAR(LightAttenuation(c.x), c.expected, 1e-6f) << c.x;
    // The first argument is already squared: 25 * 4 / 100 = 1, so the falloff is 1/2.
    EXPECT_FLOAT_EQ(LocalLightFalloff(4.0f, 10.0f), 1.0f / 2.0f);
    // The bias is far larger than scores such as the 2 to 10 used here, so a render mode outweighs
    // brightness.
    EXPECT_EQ(RenderModeBias(1), 1000.0f);
    EXPECT_EQ(RenderModeBias(2), -1000.0f);
}

TEST(LightSelectionTest, ThePixelLightAtTheLimitFadesIntoTheFirstVertexLight)
{
    CandidateScene scene;
    for (int i = 0; i < 5; ++i)
        scene.Add(kLightPoint);
    ObjectLightSet set = SelectFiveWithTwoPixelLights(scene);
    ASSERT_EQ(set.pixelLightCount, 2);
    // Lights 2, 3 and 4 missed the pixel limit, and light 1, the last pixel light, is repeated
    // ahead of them.
    ASSERT_EQ(set.vertexLightCount, 4);
    // The last pixel light scores 8, the first one left out 6 and the best 10, so the fade is 2 /
    // 4.001, just under one half. It nears 0 as the scores 8 and 6 meet, so two lights can trade
    // places without a visible jump.
    EXPECT_FLOAT_EQ(set.pixelFade, (8.0f - 6.0f) / (10.0f - 6.0f + 0.001f));
    EXPECT_EQ(set.lights[0], &scene.visible.lights[0]);
    EXPECT_EQ(set.lights[1], &scene.visible.lights[1]);
    EXPECT_EQ(set.lights[2], &scene.visible.lights[1]) << "repeated as the first vertex light";
    EXPECT_EQ(set.lights[3], &scene.visible.lights[2]);
    EXPECT_EQ(set.lights[5], &scene.visible.lights[4]);
    EXPECT_EQ(set.mainLight, nullptr);
}

TEST(LightSelectionTest, TheVertexFadeBelongsToTheLastVertexLightWhenTheFadingPixelLightJoinsThem)
{
    // Two pixel lights (the second fading), two vertex lights, and an unimportant directional
    // light that goes to the harmonics: the last vertex light is candidate 3.
    CandidateScene scene;
    for (int i = 0; i < 4; ++i)
        scene.Add(kLightPoint);
    // Its index is 4, so it takes the lowest score, 2. Render mode 2 keeps it out of the pixel and
    // vertex lights.
    scene.Add(kLightDirectional, 2);
    ObjectLightSet set = SelectFiveWithTwoPixelLights(scene);
    ASSERT_EQ(set.pixelLightCount, 2);
    ASSERT_EQ(set.vertexLightCount, 3);
    EXPECT_EQ(set.lights[2], &scene.visible.lights[1]) << "the fading pixel light leads the vertex lights";
    // The vertex lights start at index 2, after the two pixel lights, so index 4 is the third and
    // last of them.
    EXPECT_EQ(set.lights[4], &scene.visible.lights[3]);
    // The last vertex light scores 4, the next candidate 2 and the best light past the pixel limit
    // 6. The repeated pixel light's 8 does not enter into it.
    EXPECT_FLOAT_EQ(set.vertexFade, (4.0f - 2.0f) / (6.0f - 2.0f + 0.001f));
}

TEST(LightSelectionTest, ALightmappedRendererGetsNoVertexLights)
{
    CandidateScene scene;
    for (int i = 0; i < 4; ++i)
        scene.Add(kLightPoint);
    const LightCandidate candidates[] = {{0, 10}, {1, 8}, {2, 6}, {3, 4}};
    ObjectLightSettings settings;
    settings.pixelLightLimit = 1;
    settings.flags = kObjectLightLightmapped;
    ObjectLightSet set;
    // The three lights past the limit are dropped, and the pixel light at the limit is not
    // repeated as a vertex light either.
    BuildObjectLightSet(set, candidates, 4, scene.visible, ObjectLightRenderer(), settings);
    EXPECT_EQ(set.pixelLightCount, 1);
    EXPECT_EQ(set.vertexLightCount, 0);
}

TEST(LightSelectionTest, KeywordsAndLightMatrices)
{
    // The built-in keywords have to be registered before any are set or looked up.
    ShaderKeywordRegistry::RegisterBuiltins();
    ShaderPassContext context;
    SetLightKeywords(context, kLightPoint, true);
    EXPECT_TRUE(context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("POINT_COOKIE")));
    // The same context is used again, so setting the spot keywords must also clear those of the
    // point light.
    SetLightKeywords(context, kLightSpot, false);
    EXPECT_FALSE(context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("POINT_COOKIE")));
    EXPECT_TRUE(context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("SPOT")));

    SharedLightData light;
    light.m_Type = kLightDirectional;
    Matrix4x4f matrix;
    EXPECT_FALSE(ComputeLightMatrix(light, matrix)) << "a directional light without a cookie writes nothing";
    light.m_Type = kLightPoint;
    light.m_Range = 4.0f;
    ASSERT_TRUE(ComputeLightMatrix(light, matrix));
    // The matrix divides by the range, so a point 4 units away lands at 1, the edge of the light.
    EXPECT_FLOAT_EQ(matrix.MultiplyPoint3(Vector3f(4, 0, 0)).x, 1.0f);
}

TEST(LightSelectionTest, ScissorRectanglesRoundToWholePixels)
{
    RecordingGfxDevice device(8);
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), RectInt {10, 20, 100, 40}, false, device);
    // The fractions are scaled by the viewport and moved by its origin: x = 10 + 0.25 * 100 = 35
    // and y = 20 + 0.5 * 40 = 40, with a size of 50 by 10.
    EXPECT_EQ(device.GetScissorRect(), (RectInt {35, 40, 50, 10}));
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), RectInt {10, 20, 100, 40}, true, device);
    // With the flag set the viewport's origin is left out, so x = 25 and y = 20, while the size is
    // the same.
    EXPECT_EQ(device.GetScissorRect(), (RectInt {25, 20, 50, 10}));
}

TEST(LightSelectionTest, RenderersUseLightProbesOnlyWhenTheSceneHasThemAndNoLightmapApplies)
{
    struct Case
    {
        int usage;
        uint16_t lightmap, dynamicLightmap;
        uint32_t flags;
        bool expected;
    };
    // Usage 1 needs tetrahedra, usage 2 needs positions and usage 0 takes no probes at all.
    // Lightmap index 3 rules probes out, and so does 0xFFFD as dynamic index, while 0xFFFF and
    // 0xFFFE there do not.
    const Case cases[] = {
        {1, 0xFFFF, 0xFFFF, kObjectLightProbesHaveTetrahedra, true},
        {1, 0xFFFF, 0xFFFF, kObjectLightProbesHavePositions, false},
        {2, 0xFFFF, 0xFFFE, kObjectLightProbesHavePositions, true},
        {2, 0xFFFF, 0xFFFF, kObjectLightProbesHaveTetrahedra, false},
        {1, 3, 0xFFFF, kObjectLightProbesHaveTetrahedra, false},
        {1, 0xFFFF, 0xFFFD, kObjectLightProbesHaveTetrahedra, false},
        {0, 0xFFFF, 0xFFFF, kObjectLightProbesHaveTetrahedra | kObjectLightProbesHavePositions, false},
    };
    for (const Case& c : cases)
    {
        ProbeTestRenderer renderer(c.usage, c.lightmap, c.dynamicLightmap);
        EXPECT_EQ(ObjectUsesLightProbes(renderer, c.flags), c.expected) << c.usage << " " << c.lightmap;
    }
}

TEST(LightSelectionTest, ForwardBaseValuesWeighTheFadingVertexLights)
{
    ShaderKeywordRegistry::RegisterBuiltins();
    CandidateScene scene;
    for (int i = 0; i < 5; ++i)
    {
        scene.Add(kLightPoint);
        SharedLightData& data = *scene.data.back();
        data.m_Range = 5.0f;
        // Each light has its index as x, so the packed positions show which light went into which
        // slot.
        data.m_LocalToWorld.SetTranslate(Vector3f(float(i), 2.0f, 3.0f));
        data.m_Precalc.color = Vector4f(1, 1, 1, 1);
    }
    ObjectLightSet set = SelectFiveWithTwoPixelLights(scene);
    // The fade is replaced by a value that is easy to recognise in the last vertex light's colour.
    set.vertexFade = 0.25f;

    RecordingGfxDevice device(8);
    ShaderPassContext context;
    SetupForwardBaseLights(set, context, device);
    EXPECT_TRUE(LightKeywordOn(context, "VERTEXLIGHT_ON"));
    // Light 1 is both a pixel and a vertex light. Its vertex share is 1 - pixelFade, so the two
    // shares add up to the whole light.
    EXPECT_FLOAT_EQ(BuiltinLightVector(device, "radir_LightColor0").x, 1.0f - set.pixelFade);
    EXPECT_FLOAT_EQ(BuiltinLightVector(device, "radir_LightColor1").x, 1.0f);
    EXPECT_FLOAT_EQ(BuiltinLightVector(device, "radir_LightColor3").x, 0.25f) << "the last vertex light fades";
    // One vector holds the x of all four vertex lights: lights 1, 2, 3 and 4 in slot order.
    EXPECT_EQ(BuiltinLightVector(device, "radir_4LightPosX0"), Vector4f(1, 2, 3, 4)) << "light 1 repeats first";
    // The factor is 25 over the squared range, and with a range of 5 that is 1.
    EXPECT_FLOAT_EQ(BuiltinLightVector(device, "radir_4LightAtten0").y, 1.0f);
    EXPECT_EQ(BuiltinLightVector(device, "_LightColor0"), Vector4f(0, 0, 0, 0)) << "no main light";

    ObjectLightSet empty;
    // The context still has the keyword from the call above, so an empty set has to switch it off.
    SetupForwardBaseLights(empty, context, device);
    EXPECT_FALSE(LightKeywordOn(context, "VERTEXLIGHT_ON"));
}

TEST(LightSelectionTest, AdditiveLightValuesAndTheStaleDirectionalMatrix)
{
    ShaderKeywordRegistry::RegisterBuiltins();
    RecordingGfxDevice device(8);
    ShaderPassContext context;
    int matrixIndex = -1;
    ASSERT_TRUE(FindBuiltinMatrix("_LightMatrix0", matrixIndex));

    SharedLightData point;
    point.m_Type = kLightPoint;
    point.m_Range = 4.0f;
    point.m_LocalToWorld.SetTranslate(Vector3f(1, 2, 3));
    point.m_Precalc.color = Vector4f(0.5f, 1, 1, 1);
    SetupForwardAddLight(point, context, 0.5f, device);
    // A w of 1 marks a position; the directional light below has w = 0.
    EXPECT_EQ(BuiltinLightVector(device, "_WorldSpaceLightPos0"), Vector4f(1, 2, 3, 1));
    // The fade of 0.5 scales all four components, alpha included.
    EXPECT_EQ(BuiltinLightVector(device, "_LightColor0"), Vector4f(0.25f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(LightKeywordOn(context, "POINT"));
    // A copy, taken before the next setup can write to the device's own matrix.
    const Matrix4x4f pointMatrix = device.GetBuiltinParams().matrices[matrixIndex];

    SharedLightData sun;
    sun.m_Type = kLightDirectional;
    SetupForwardAddLight(sun, context, 1.0f, device);
    // The vector points towards the light. An untransformed light shines along +z, so the result
    // is -z.
    EXPECT_EQ(BuiltinLightVector(device, "_WorldSpaceLightPos0"), Vector4f(0, 0, -1, 0));
    EXPECT_TRUE(LightKeywordOn(context, "DIRECTIONAL"));
    EXPECT_FALSE(LightKeywordOn(context, "POINT"));
    EXPECT_EQ(std::memcmp(&device.GetBuiltinParams().matrices[matrixIndex], &pointMatrix, sizeof(Matrix4x4f)), 0)
        << "no cookie: the matrix is not written";
}

TEST(LightSelectionTest, VertexLitValuesFillEightSlotsInViewSpace)
{
    ShaderKeywordRegistry::RegisterBuiltins();
    CandidateScene scene;
    scene.Add(kLightSpot);
    scene.Add(kLightDirectional);
    for (int i = 0; i < 2; ++i)
    {
        SharedLightData& data = *scene.data[size_t(i)];
        data.m_Type = i == 0 ? kLightSpot : kLightDirectional;
        data.m_Range = 2.0f;
        data.m_SpotAngle = 90.0f;
        data.m_LocalToWorld.SetTranslate(Vector3f(0, 0, 5));
        // The shading record is computed from the fields above, so it is filled after they are
        // set.
        data.FillShadingRecord();
        scene.visible.lights[size_t(i)].fade = 0.5f;
    }
    const VisibleLight* lights[] = {&scene.visible.lights[0], &scene.visible.lights[1]};
    RecordingGfxDevice device(8);
    ShaderPassContext context;
    SetupVertexLitLights(2, lights, context, device);

    const float outer = std::cos(3.14159265f / 4.0f);
    const Vector4f spotAtten = BuiltinLightVector(device, "radir_LightAtten0");
    EXPECT_FLOAT_EQ(spotAtten.x, outer);
    // The spot is 90 degrees wide. The outer cosine is that of 45 degrees, about 0.707, and the
    // inner one that of 22.5 degrees, about 0.924. One over their difference, about 4.61, takes
    // the falloff from 0 at the rim to 1 at the inner cone.
    EXPECT_FLOAT_EQ(spotAtten.y, 1.0f / (std::cos(3.14159265f / 8.0f) - outer));
    // The squared range, 2 * 2.
    EXPECT_FLOAT_EQ(spotAtten.w, 4.0f);
    // No cosine is below -1, so this outer limit makes the cone test pass in every direction.
    EXPECT_EQ(BuiltinLightVector(device, "radir_LightAtten1").x, -1.0f);
    EXPECT_EQ(BuiltinLightVector(device, "radir_LightPosition0").w, 1.0f);
    EXPECT_EQ(BuiltinLightVector(device, "radir_LightPosition1").w, 0.0f) << "a direction";
    EXPECT_EQ(BuiltinLightVector(device, "radir_LightColor1").w, 1.0f);
    EXPECT_EQ(BuiltinLightVector(device, "radir_LightColor2"), Vector4f(0, 0, 0, 0));
    // Unused slots up to the eighth are filled too, with black and a fixed direction, so nothing
    // remains from an earlier object.
    EXPECT_EQ(BuiltinLightVector(device, "radir_LightPosition7"), Vector4f(0, 0, 1, 0));
    EXPECT_EQ(BuiltinLightVector(device, "radir_VertexLightParams"), Vector4f(2, 0, 1, 0));
    EXPECT_TRUE(LightKeywordOn(context, "SPOT"));
}

TEST(LightSelectionTest, RendererProbeQueriesScaleTheRealtimePartByTheIndirectOutputScale)
{
    auto* settings = static_cast<LightmapSettings*>(
        Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    settings->GetGISettings().m_IndirectOutputScale = 2.0f;
    auto* probes = static_cast<LightProbes*>(
        Object::CreateByClassID(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // One probe: baked red constant 1, real-time red constant 3.
    probes->GetData().m_Positions.resize_initialized(1);
    probes->GetBakedCoefficients().emplace_back().GetCoefficient(0, 0) = 1.0f;
    float record[12] = {3.0f};
    // The count has to match the single probe, or the source would not be attached.
    const LightProbeRealtimeSource source {record, 1};
    probes->SetRealtimeSource(&source);
    settings->SetLightProbes(probes);
    GameManager* previous = GetGameManagerPtr(kLightmapSettingsSlot);
    // The query finds the probes through the global settings slot, so these settings are installed
    // there for the test and the earlier ones kept for later.
    SetGameManager(kLightmapSettingsSlot, settings);

    ProbeTestRenderer renderer(2, 0xFFFF, 0xFFFF);
    // There are no tetrahedra here, so the probe is reached by its index and not by the position
    // passed in.
    renderer.SetLightProbeIndex(0);
    SphericalHarmonicsL2 sh;
    EXPECT_TRUE(GetRendererLightProbe(renderer, Vector3f(0, 0, 0), sh));
    EXPECT_FLOAT_EQ(sh.GetCoefficient(0, 0), 1.0f + 2.0f * 3.0f) << "the real-time part doubled, the baked kept";

    // The slot gets its earlier manager back before the test's settings are destroyed, so it does
    // not refer to a dead object.
    SetGameManager(kLightmapSettingsSlot, previous);
    DestroyObjectNow(probes);
    DestroyObjectNow(settings);
}
