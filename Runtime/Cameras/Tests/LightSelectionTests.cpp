#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Visible point lights (on screen, automatic) over their own shared data.
struct CandidateScene
{
    std::vector<std::unique_ptr<SharedLightData>> data;
    VisibleLights visible;

    ~CandidateScene()
    {
        // The records do not own these datas: drop them without releasing.
        for (VisibleLight& light : visible.lights)
            light.data = nullptr;
    }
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
} // namespace

TEST(LightSelectionTest, AttenuationCurve)
{
    struct Case
    {
        float x, expected;
    };
    for (const Case& c : {Case {0.0f, 1.0f}, Case {0.64f, 1.0f / 17.0f}, Case {1.0f, 0.0f}, Case {2.0f, 0.0f}})
        EXPECT_NEAR(LightAttenuation(c.x), c.expected, 1e-6f) << c.x;
    EXPECT_FLOAT_EQ(LocalLightFalloff(4.0f, 10.0f), 1.0f / 2.0f);
    EXPECT_EQ(RenderModeBias(1), 1000.0f);
    EXPECT_EQ(RenderModeBias(2), -1000.0f);
}

TEST(LightSelectionTest, ThePixelLightAtTheLimitFadesIntoTheFirstVertexLight)
{
    CandidateScene scene;
    for (int i = 0; i < 5; ++i)
        scene.Add(kLightPoint);
    const LightCandidate candidates[] = {{0, 10}, {1, 8}, {2, 6}, {3, 4}, {4, 2}};
    ObjectLightSettings settings;
    settings.pixelLightLimit = 2;
    ObjectLightSet set;
    BuildObjectLightSet(set, candidates, 5, scene.visible, ObjectLightRenderer(), settings);
    ASSERT_EQ(set.pixelLightCount, 2);
    ASSERT_EQ(set.vertexLightCount, 4);
    EXPECT_FLOAT_EQ(set.pixelFade, (8.0f - 6.0f) / (10.0f - 6.0f + 0.001f));
    EXPECT_EQ(set.lights[0], &scene.visible.lights[0]);
    EXPECT_EQ(set.lights[1], &scene.visible.lights[1]);
    EXPECT_EQ(set.lights[2], &scene.visible.lights[1]) << "repeated as the first vertex light";
    EXPECT_EQ(set.lights[3], &scene.visible.lights[2]);
    EXPECT_EQ(set.lights[5], &scene.visible.lights[4]);
    EXPECT_EQ(set.mainLight, nullptr);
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
    BuildObjectLightSet(set, candidates, 4, scene.visible, ObjectLightRenderer(), settings);
    EXPECT_EQ(set.pixelLightCount, 1);
    EXPECT_EQ(set.vertexLightCount, 0);
}

TEST(LightSelectionTest, KeywordsAndLightMatrices)
{
    ShaderKeywordRegistry::RegisterBuiltins();
    ShaderPassContext context;
    SetLightKeywords(context, kLightPoint, true);
    EXPECT_TRUE(context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("POINT_COOKIE")));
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
    EXPECT_FLOAT_EQ(matrix.MultiplyPoint3(Vector3f(4, 0, 0)).x, 1.0f);
}

TEST(LightSelectionTest, ScissorRectanglesRoundToWholePixels)
{
    RecordingGfxDevice device(8);
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), RectInt {10, 20, 100, 40}, false, device);
    EXPECT_EQ(device.GetScissorRect(), (RectInt {35, 40, 50, 10}));
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), RectInt {10, 20, 100, 40}, true, device);
    EXPECT_EQ(device.GetScissorRect(), (RectInt {25, 20, 50, 10}));
}
