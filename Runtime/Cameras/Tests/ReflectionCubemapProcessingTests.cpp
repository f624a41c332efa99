// Cube blending and convolution, and the probe capture's camera settings, on the recording device.
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Probes/ReflectionCubemapProcessing.h"
#include "Runtime/Cameras/Probes/ReflectionProbeCapture.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <vector>

namespace
{
class CubeProcessingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        FastPropertyName::Init(m_Level, "_Level");
        GetCamerasTestDevice().m_OnShaderProperties = [this](const ShaderPropertySheet& sheet)
        {
            const int offset = sheet.FindFloat(m_Level);
            m_Levels.push_back(offset >= 0 ? sheet.GetFloat(offset) : -100.0f);
        };
    }
    void TearDown() override
    {
        GetCamerasTestDevice().m_OnShaderProperties = nullptr;
        for (RenderTexture* texture : m_Textures)
            DestroyObjectNow(texture);
        CameraTest::TearDown();
    }
    RenderTexture* MakeCube(int size, bool mips = true)
    {
        auto* texture = static_cast<RenderTexture*>(
            Object::CreateByClassID(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDimension(RenderTexture::kDimensionCube);
        texture->SetMipMap(mips);
        m_Textures.push_back(texture);
        return texture;
    }

    int32_t m_Level = -1;
    std::vector<float> m_Levels;
    std::vector<RenderTexture*> m_Textures;
};
} // namespace

TEST(ReflectionCubemapProcessing, FinishingLevelsGrowWithRoughness)
{
    EXPECT_NEAR(ConvolutionSampleLevel(1, 128), 2.06f, 0.01f) << "c = (1/6)^1.9 x 256 = 8.51, k = 3";
    EXPECT_FLOAT_EQ(ConvolutionSampleLevel(7, 128), 7.0f) << "the 1-pixel mip";
    EXPECT_FLOAT_EQ(ConvolutionSampleLevel(1, 8), -1.0f) << "c below 1 on narrow cubes";
    float previous = -1.0f;
    for (int mip = 1; mip < 7; ++mip)
    {
        EXPECT_GT(ConvolutionSampleLevel(mip, 128), previous);
        previous = ConvolutionSampleLevel(mip, 128);
    }
}

// A 128-wide cube: mips 1..7 blurred in turn between the two cubes, then b completed from a and
// a rebuilt from b, mip 1 sampling b at level ~2.06.
TEST_F(CubeProcessingTest, A128WideConvolutionFinishesWithTheRoughnessLevels)
{
    TestScriptMapper shaders;
    EXPECT_EQ(ConvolveCubemap(MakeCube(128), MakeCube(128), true, 63u, 1, -1, true), -1) << "no shaders";
    shaders.Add("Hidden/CubeBlur", 1);
    shaders.Add("Hidden/CubeCopy", 1);
    RenderTexture* a = MakeCube(128);
    RenderTexture* b = MakeCube(128);
    EXPECT_EQ(ConvolveCubemap(a, b, true, 63u, 1, -1, true), 1);
    // 7 blurred mips, b's mips 0, 2, 4 and 6 copied, a's 7 mips rebuilt; six faces each.
    ASSERT_EQ(m_Levels.size(), size_t((7 + 4 + 7) * 6));
    for (int mip = 1; mip <= 7; ++mip)
        EXPECT_FLOAT_EQ(m_Levels[size_t((mip - 1) * 6)], float(mip - 1)) << "blur of mip " << mip;
    EXPECT_NEAR(m_Levels[size_t(11 * 6)], 2.06f, 0.01f) << "a's mip 1 from b";
    EXPECT_FLOAT_EQ(m_Levels.back(), 7.0f);
    EXPECT_EQ(a->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(b->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(RenderTexture::GetActive(0), nullptr) << "the back buffer is active again";

    // Without face 5 the work is not complete; only the masked faces draw.
    m_Levels.clear();
    EXPECT_EQ(ConvolveCubemap(a, b, true, 1u, 1, -1, true), 0);
    EXPECT_EQ(m_Levels.size(), size_t(7 + 4 + 7));
    // A 1-pixel cube has nothing to blur and no odd mip to copy back.
    m_Levels.clear();
    RenderTexture* tiny = MakeCube(1);
    EXPECT_EQ(ConvolveCubemap(tiny, MakeCube(1), true, 63u, 0, -1, false), 0);
    EXPECT_TRUE(m_Levels.empty());
}

// Without finishing, a 128-wide cube completes once the odd mips are back in a; first = 2 skips
// mip 1's blur.
TEST_F(CubeProcessingTest, ConvolutionCanBeSpreadOverCalls)
{
    TestScriptMapper shaders;
    shaders.Add("Hidden/CubeBlur", 1);
    shaders.Add("Hidden/CubeCopy", 1);
    RenderTexture* a = MakeCube(128);
    RenderTexture* b = MakeCube(128);
    EXPECT_EQ(ConvolveCubemap(a, b, true, 63u, 1, 1, false), 0) << "mip 1 only";
    EXPECT_EQ(m_Levels.size(), size_t(2 * 6)) << "mip 1 blurred, then copied back into a";
    m_Levels.clear();
    EXPECT_EQ(ConvolveCubemap(a, b, true, 63u, 2, -1, false), 1) << "the 1 x 1 mip (7) is odd";
    EXPECT_EQ(m_Levels.size(), size_t((6 + 3) * 6)) << "mips 2..7 blurred, 3, 5 and 7 copied back";
    RenderTexture* wide = MakeCube(256);
    EXPECT_EQ(ConvolveCubemap(wide, MakeCube(256), true, 63u, 1, -1, false), 0) << "256 ends on an even mip";

    // The capture convolves only a render target with mips.
    ReflectionProbeCapture capture;
    capture.renderTarget = MakeCube(64, false);
    capture.convolvedTarget = MakeCube(64);
    m_Levels.clear();
    EXPECT_EQ(ConvolveReflectionProbe(capture, true, 63u, 1, -1, true), 0);
    EXPECT_TRUE(m_Levels.empty());
}

TEST_F(CubeProcessingTest, BlendingDrawsEveryMipOfTheTarget)
{
    TestScriptMapper shaders;
    EXPECT_FALSE(BlendCubemaps(MakeCube(8), MakeCube(8), MakeCube(8), 0.5f));
    shaders.Add("Hidden/CubeBlend", 1);
    EXPECT_TRUE(BlendCubemaps(MakeCube(8), MakeCube(8), MakeCube(8), 2.0f));
    ASSERT_EQ(m_Levels.size(), size_t(4 * 6)) << "mips 8, 4, 2 and 1";
    EXPECT_FLOAT_EQ(m_Levels.back(), 3.0f);
}

namespace
{
std::vector<ColorRGBAf> gCaptureBackgrounds;
void RecordCaptureBackground(int, CullingOutput&, Camera& camera)
{
    gCaptureBackgrounds.push_back(camera.GetBackgroundColor());
}
} // namespace

// The probe's background reaches the device as bytes, opaque.
TEST_F(CameraTest, AProbeBackgroundIsCapturedAsOpaqueBytes)
{
    const bool cubes = GetGraphicsCaps().supportsRenderToCubemap;
    GetGraphicsCaps().supportsRenderToCubemap = true;
    Camera& camera = MakeCamera("Capture");
    ReflectionProbeCapture capture;
    RenderTexture* target = static_cast<RenderTexture*>(
        Object::CreateByClassID(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    target->SetWidth(16);
    target->SetHeight(16);
    target->SetDimension(RenderTexture::kDimensionCube);
    capture.renderTarget = target;
    ReflectionProbeRecord probe;
    probe.clearFlags = Camera::kClearSolidColor;
    probe.backgroundColor = ColorRGBAf(0.5f, 0.25f, 1.0f, 0.0f);
    gCaptureBackgrounds.clear();
    SetCameraRenderLoopFunction(&RecordCaptureBackground);
    RenderReflectionProbe(capture, camera, &probe, 1u, false);
    SetCameraRenderLoopFunction(nullptr);
    ASSERT_EQ(gCaptureBackgrounds.size(), 1u);
    EXPECT_EQ(gCaptureBackgrounds[0], ColorRGBAf(128.0f / 255.0f, 64.0f / 255.0f, 1.0f, 1.0f));
    DestroyObjectNow(target);
    GetGraphicsCaps().supportsRenderToCubemap = cubes;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(nullptr);
}

namespace
{
std::vector<size_t> gSkyCaptureNodes;
std::vector<uint32_t> gSkyCaptureMasks;
void RecordSkyCapture(int, CullingOutput& output, Camera& camera)
{
    gSkyCaptureNodes.push_back(output.visibleNodes.size());
    gSkyCaptureMasks.push_back(camera.GetCullingMask());
}
} // namespace

// The sky reflection (no probe) is captured from the origin with the cull results emptied, so
// only the sky is drawn; the camera's culling mask is left as it is.
TEST_F(CameraTest, TheSkyCaptureDropsEveryCulledRenderer)
{
    const bool cubes = GetGraphicsCaps().supportsRenderToCubemap;
    GetGraphicsCaps().supportsRenderToCubemap = true;
    Camera& camera = MakeCamera("Capture", Vector3f(4, 5, 6));
    ReflectionProbeCapture capture;
    auto* target = static_cast<RenderTexture*>(
        Object::CreateByClassID(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    target->SetWidth(16);
    target->SetHeight(16);
    target->SetDimension(RenderTexture::kDimensionCube);
    capture.renderTarget = target;
    gSkyCaptureNodes.clear();
    gSkyCaptureMasks.clear();
    SetCameraRenderLoopFunction(&RecordSkyCapture);
    RenderReflectionProbe(capture, camera, nullptr, 63u, false);
    SetCameraRenderLoopFunction(nullptr);
    EXPECT_EQ(gSkyCaptureNodes, std::vector<size_t>(6, 0u));
    EXPECT_EQ(gSkyCaptureMasks, std::vector<uint32_t>(6, camera.GetCullingMask()));
    EXPECT_EQ(camera.GetPosition(), Vector3f(0, 0, 0));
    DestroyObjectNow(target);
    GetGraphicsCaps().supportsRenderToCubemap = cubes;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(nullptr);
}

// A realtime cube probe's update filters mip 1, then finishes the chain, when the processing
// shaders exist and its target has mips.
TEST_F(CubeProcessingTest, ARealtimeProbeUpdateConvolvesItsCube)
{
    TestScriptMapper shaders;
    shaders.Add("Hidden/CubeBlur", 1);
    shaders.Add("Hidden/CubeCopy", 1);
    TestQualityManager quality;
    quality.Level().realtimeReflectionProbes = true;
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.supportsRenderToCubemap = true;
    caps.shaderLevel = 30;
    caps.supportsMipmappedRenderTextures = true;
    {
        ReflectionProbes manager;
        ReflectionProbeRecord probe;
        probe.mode = ReflectionProbeRecord::kRealtime;
        probe.refreshMode = ReflectionProbeRecord::kRefreshViaScripting;
        probe.resolution = 16;
        probe.hdr = false;
        manager.AddProbe(&probe);
        manager.RequestUpdate(&probe, ReflectionProbeRecord::kNoTimeSlicing, nullptr, false);
        manager.Update();
        EXPECT_TRUE(probe.realtimeReady);
        // Mip 1 blurred and copied back (12 draws), then mips 2..4 blurred, b completed (mips 0
        // and 1, below the first mip, and the even 2 and 4) and a rebuilt (mips 1..4): six faces
        // each.
        EXPECT_EQ(m_Levels.size(), size_t(12 + (3 + 4 + 4) * 6));
        manager.RemoveProbe(&probe);
    }
    caps = saved;
}
