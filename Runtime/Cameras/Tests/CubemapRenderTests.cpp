// Cube-map and stereo renders of a camera on the recording device.
#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IVRModule.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <string>
#include <vector>

namespace
{
struct CubeFaceRender
{
    Matrix4x4f worldToCamera;
    float fov;
    float aspect;
    RenderTexture* target;
    void* customData;
};
std::vector<CubeFaceRender> gCubeFaceRenders;

void RecordCubeFace(Camera& camera, CullingOutput& output, uint32_t)
{
    gCubeFaceRenders.push_back({camera.GetWorldToCameraMatrix(), camera.GetFov(), camera.GetAspect(),
        camera.GetTargetTexture(), output.customRenderData});
}

class CubemapRenderTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        gCubeFaceRenders.clear();
        m_CubeSupport = GetGraphicsCaps().supportsRenderToCubemap;
        GetGraphicsCaps().supportsRenderToCubemap = true;
        m_Camera = &MakeCamera("Cube", Vector3f(1, 2, 3));
        RenderTexture::SetBackBufferActive();
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        GetGraphicsCaps().supportsRenderToCubemap = m_CubeSupport;
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetCurrentCamera(nullptr);
        CameraTest::TearDown();
    }
    Cubemap& MakeCubemap(int size, TextureFormat format)
    {
        auto* cubemap
            = static_cast<Cubemap*>(Object::CreateByClassID(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
        cubemap->InitTexture(size, size, format, 0, 6, 1, nullptr);
        m_Objects.push_back(cubemap);
        return *cubemap;
    }
    // The camera's settings a render must leave as they were.
    void ExpectCameraUnchanged()
    {
        EXPECT_FLOAT_EQ(m_Camera->GetFov(), 60.0f);
        EXPECT_TRUE(m_Camera->IsImplicitFov());
        EXPECT_TRUE(m_Camera->IsImplicitAspect());
        EXPECT_TRUE(m_Camera->IsImplicitWorldToCameraMatrix());
        EXPECT_EQ(m_Camera->GetTargetTexture(), nullptr);
        EXPECT_EQ(RenderTexture::GetActive(0), nullptr);
    }

    Camera* m_Camera = nullptr;
    bool m_CubeSupport = false;
    std::vector<Object*> m_Objects;
};
} // namespace

// Each refusal is logged and comes before the camera or the rendering state changes.
TEST_F(CubemapRenderTest, UnusableTargetsAreRefusedBeforeAnythingChanges)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* flat = pool.GetTempBuffer(32, 32, 0, RenderTexture::kFormatDefault, 0);
    Cubemap& unreadable = MakeCubemap(16, kTexFormatARGB32);
    unreadable.m_IsReadable = false;
    Cubemap& alpha = MakeCubemap(16, kTexFormatAlpha8);
    struct RefusalCase
    {
        Texture* texture;
        const char* error;
    };
    const RefusalCase cases[] = {
        {flat, "Render texture must be a cubemap"},
        {nullptr, "A valid Cubemap texture or render texture must be provided"},
        {&unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'"},
        {&alpha, "Unsupported cubemap format - needs to be ARGB32 or RGB24"},
    };
    for (const RefusalCase& test : cases)
    {
        LogMessageCapture log;
        EXPECT_FALSE(Camera::RenderToCubemap(*m_Camera, test.texture, 63u, &RecordCubeFace)) << test.error;
        EXPECT_EQ(LogMessageCapture::Count(test.error), 1) << test.error;
        EXPECT_TRUE(gCubeFaceRenders.empty());
        ExpectCameraUnchanged();
    }
    pool.ReleaseTempBuffer(flat);
}

TEST_F(CubemapRenderTest, MaskZeroRendersNoFaceAndStillSucceeds)
{
    RenderTexture* cube = GetRenderBufferManager().GetTempBuffer(
        16, 16, 2, RenderTexture::kFormatDefault, RenderBufferManager::kRequestCube);
    const int taken = GetRenderBufferManager().GetTakenCount();
    EXPECT_TRUE(Camera::RenderToCubemap(*m_Camera, cube, 0u, &RecordCubeFace));
    EXPECT_TRUE(gCubeFaceRenders.empty());
    ExpectCameraUnchanged();
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), taken) << "the temporary target went back";
    GetRenderBufferManager().ReleaseTempBuffer(cube);
}

// A readable ARGB32 cubemap: every face is rendered square at 90 degrees from the camera's
// position through a temporary target, read back into its image, and the cube is uploaded as
// sRGB texels.
TEST_F(CubemapRenderTest, AReadableCubemapReceivesAllSixFaces)
{
    Cubemap& cubemap = MakeCubemap(16, kTexFormatARGB32);
    RecordingGfxDevice& device = GetCamerasTestDevice();
    const int readbacks = device.Count("ReadbackImage");
    const int uploads = device.Count("UploadTextureCube");
    int data = 7;
    ASSERT_TRUE(Camera::RenderToCubemap(*m_Camera, &cubemap, 63u, &RecordCubeFace, &data));
    ASSERT_EQ(gCubeFaceRenders.size(), 6u);
    for (int face = 0; face < 6; ++face)
    {
        const CubeFaceRender& render = gCubeFaceRenders[size_t(face)];
        EXPECT_FLOAT_EQ(render.fov, 90.0f);
        EXPECT_FLOAT_EQ(render.aspect, 1.0f);
        EXPECT_EQ(render.customData, &data);
        ASSERT_NE(render.target, nullptr);
        EXPECT_EQ(render.target->GetWidth(), 16) << "a temporary of the cube's size";
        EXPECT_NE(render.target->GetDimension(), RenderTexture::kDimensionCube);
        // The view's third row is minus the face's axis (view space looks down -z).
        const Vector3f axes[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0),
            Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
        const Vector3f forward(
            -render.worldToCamera.Get(2, 0), -render.worldToCamera.Get(2, 1), -render.worldToCamera.Get(2, 2));
        EXPECT_NEAR(Dot(forward, axes[face]), 1.0f, 1e-5f) << "face " << face;
        EXPECT_NEAR(render.worldToCamera.MultiplyPoint3(Vector3f(1, 2, 3)).x, 0.0f, 1e-5f) << "centred on the camera";
    }
    EXPECT_EQ(device.Count("ReadbackImage"), readbacks + 6);
    EXPECT_EQ(device.Count("UploadTextureCube"), uploads + 1);
    EXPECT_EQ(cubemap.GetStoredColorSpace(), 1);
    ExpectCameraUnchanged();
}

// A cube render texture gets each face by a blit of the temporary with the copy material.
TEST_F(CubemapRenderTest, ACubeRenderTextureGetsEachFaceByACopyBlit)
{
    TestScriptMapper shaders;
    shaders.Add("Hidden/BlitCopy", 1, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    RenderTexture* cube = GetRenderBufferManager().GetTempBuffer(
        16, 16, 2, RenderTexture::kFormatDefault, RenderBufferManager::kRequestCube);
    RecordingGfxDevice& device = GetCamerasTestDevice();
    const size_t draws = device.m_Draws.size() + device.Recorder().m_DrawnChunks.size();
    ASSERT_TRUE(Camera::RenderToCubemap(*m_Camera, cube, (1u << 1) | (1u << 4), &RecordCubeFace));
    EXPECT_EQ(gCubeFaceRenders.size(), 2u);
    EXPECT_EQ(device.m_Draws.size() + device.Recorder().m_DrawnChunks.size() - draws, 2u) << "one copy per face";
    ExpectCameraUnchanged();
    GetRenderBufferManager().ReleaseTempBuffer(cube);
    DestroyObjectNow(GetBlitCopyMaterial());
}

namespace
{
// A VR device that logs what the camera asks of it.
class LoggingVRModule : public IVRModule
{
public:
    bool IsStereoEnabled() const override { return stereo; }
    void BeginStereoRendering() override { log.push_back("begin"); }
    void EndStereoRendering() override
    {
        log.push_back("end");
        activeAtEnd = RenderTexture::GetActive(0);
    }
    void SetStereoEye(int eye) override { log.push_back("eye " + std::to_string(eye)); }
    void FinishStereoEye(int eye) override { log.push_back("done " + std::to_string(eye)); }
    void GetCullingMatrices(Matrix4x4f& view, Matrix4x4f& projection) const override
    {
        view.SetTranslate(Vector3f(0, 0, -5));
        projection.SetPerspective(110.0f, 1.0f, 0.1f, 100.0f);
    }
    void GetEyeMatrices(int eye, Matrix4x4f& view, Matrix4x4f& projection) const override
    {
        view.SetTranslate(Vector3f(eye == 0 ? 0.03f : -0.03f, 0, -5));
        projection.SetPerspective(90.0f, 1.0f, 0.1f, 100.0f);
    }
    bool ShouldRenderSkyboxInStereo() const override { return true; }

    bool stereo = true;
    std::vector<std::string> log;
    RenderTexture* activeAtEnd = nullptr;
};

std::vector<float> gStereoEyeOffsets;
void RecordStereoEye(int, CullingOutput&, Camera& camera)
{
    gStereoEyeOffsets.push_back(camera.GetWorldToCameraMatrix().Get(0, 3));
}
} // namespace

TEST_F(CubemapRenderTest, StereoRendersEachEyeThroughTheVRModuleOnlyWhenOneIsInstalled)
{
    gStereoEyeOffsets.clear();
    SetCameraRenderLoopFunction(&RecordStereoEye);
    Camera::RenderStereo(*m_Camera, kRenderFlagStandalone);
    EXPECT_TRUE(gStereoEyeOffsets.empty()) << "no VR module: nothing";

    LoggingVRModule vr;
    SetVRModule(&vr);
    Camera::RenderStereo(*m_Camera, kRenderFlagStandalone);
    SetVRModule(nullptr);
    SetCameraRenderLoopFunction(nullptr);
    const std::vector<std::string> expected = {"begin", "eye 0", "done 0", "eye 1", "done 1", "eye 0", "end"};
    EXPECT_EQ(vr.log, expected);
    ASSERT_EQ(gStereoEyeOffsets.size(), 2u);
    EXPECT_FLOAT_EQ(gStereoEyeOffsets[0], 0.03f);
    EXPECT_FLOAT_EQ(gStereoEyeOffsets[1], -0.03f);
    EXPECT_TRUE(m_Camera->IsImplicitWorldToCameraMatrix()) << "the matrices come back";
    EXPECT_TRUE(m_Camera->IsImplicitProjectionMatrix());
}

// The device ends stereo with the back buffer bound; the camera's target is current afterwards.
// An eye's matrices become the camera's explicit ones and its render parameters.
TEST_F(CubemapRenderTest, StereoEndsOnTheBackBufferAndEachEyeAppliesItsMatrices)
{
    RenderTexture* target = GetRenderBufferManager().GetTempBuffer(32, 32, 0, RenderTexture::kFormatDefault, 0);
    ASSERT_NE(target, nullptr);
    m_Camera->SetTargetTexture(target);
    LoggingVRModule vr;
    vr.activeAtEnd = target;
    RenderTexture::SetActive(target);
    SetVRModule(&vr);
    SetCameraRenderLoopFunction(&RecordStereoEye);
    Camera::RenderStereo(*m_Camera, kRenderFlagStandalone);
    SetCameraRenderLoopFunction(nullptr);
    SetVRModule(nullptr);
    EXPECT_EQ(vr.activeAtEnd, nullptr);
    EXPECT_EQ(RenderTexture::GetActive(0), target);

    CameraRenderParams params;
    m_Camera->ApplyEyeMatrices(vr, 1, params);
    EXPECT_FLOAT_EQ(params.worldToCamera.Get(0, 3), -0.03f);
    EXPECT_FALSE(m_Camera->IsImplicitWorldToCameraMatrix());
    EXPECT_FALSE(m_Camera->IsImplicitProjectionMatrix());
    Matrix4x4f eyeView;
    Matrix4x4f eyeProjection;
    vr.GetEyeMatrices(1, eyeView, eyeProjection);
    EXPECT_EQ(params.projection.Get(1, 1), eyeProjection.Get(1, 1));
    m_Camera->ResetWorldToCameraMatrix();
    m_Camera->ResetProjectionMatrix();
    m_Camera->SetTargetTexture(nullptr);
    RenderTexture::SetBackBufferActive();
    GetRenderBufferManager().ReleaseTempBuffer(target);
}
