#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <array>
#include <memory>
#include <vector>

namespace
{
// Realtime probes on the real OpenGL ES device on Mesa in place of the recording device.
class ReflectionProbeCaptureGLESTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Pooled textures belong to the device that made them: none crosses the swap.
        GetRenderBufferManager().DestroyAll();
        if (!m_Swap.Install())
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_Device = m_Swap.Get();
        ASSERT_NE(m_Device, nullptr);
        m_Quality.Level().realtimeReflectionProbes = true;
        m_Manager = std::make_unique<ReflectionProbes>();
        m_Shaders = std::make_unique<TestScriptMapper>();
        m_Shaders->AddText("Hidden/BlitCopy", kGLESBlitCopyShader);
    }
    void TearDown() override
    {
        // The probe textures and the capture camera go while their device is current.
        m_Manager.reset();
        if (m_Shaders != nullptr)
            DestroyObjectNow(GetBlitCopyMaterial());
        m_Shaders.reset();
        GetRenderBufferManager().DestroyAll();
        m_Swap.Remove();
        m_Device = nullptr;
        CameraTest::TearDown();
    }

    std::array<uint8_t, 4> FaceCenterPixel(RenderTexture* cube, int face)
    {
        const int size = cube->GetWidth();
        EXPECT_TRUE(RenderTexture::SetActive(cube, 0, face));
        std::vector<uint8_t> pixels(size_t(size) * size * 4, 0);
        ImageReference image(size, size, size * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, size, size, 0, 0));
        const size_t center = (size_t(size / 2) * size + size / 2) * 4;
        RenderTexture::SetBackBufferActive();
        return {pixels[center], pixels[center + 1], pixels[center + 2], pixels[center + 3]};
    }

    GLESTestDeviceSwap m_Swap;
    GfxDeviceGLES* m_Device = nullptr;
    TestQualityManager m_Quality;
    std::unique_ptr<ReflectionProbes> m_Manager;
    std::unique_ptr<TestScriptMapper> m_Shaders;
};
} // namespace

TEST_F(ReflectionProbeCaptureGLESTest, EachTimeSlicedFaceLandsInItsOwnCubeFace)
{
    ASSERT_TRUE(GetGraphicsCaps().supportsRenderToCubemap);
    ReflectionProbeRecord probe;
    probe.mode = ReflectionProbeRecord::kRealtime;
    probe.refreshMode = ReflectionProbeRecord::kRefreshViaScripting;
    probe.resolution = 16;
    probe.hdr = false;
    probe.clearFlags = Camera::kClearSolidColor;
    m_Manager->AddProbe(&probe);
    m_Manager->RequestUpdate(&probe, ReflectionProbeRecord::kIndividualFaces, nullptr, false);

    // One face per frame, each cleared to a colour of its own.
    const std::array<std::array<uint8_t, 4>, 6> colors = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
        {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}}};
    for (int frame = 0; frame < 8; ++frame)
    {
        if (frame < 6)
            probe.backgroundColor = ColorRGBAf(colors[frame][0] / 255.0f, colors[frame][1] / 255.0f,
                colors[frame][2] / 255.0f, 0.0f);
        m_Manager->Update();
    }
    ASSERT_TRUE(probe.realtimeReady);
    RenderTexture* cube = probe.realtimeTexture;
    ASSERT_NE(cube, nullptr);
    ASSERT_TRUE(cube->IsCreated());
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(FaceCenterPixel(cube, face), colors[face]) << "face " << face << " (alpha is forced opaque)";
}

namespace
{
// The colour of the world axis the camera looks along: +X red, -X green, +Y blue, -Y yellow,
// +Z cyan, -Z magenta.
ColorRGBAf AxisColor(const Vector3f& forward)
{
    const ColorRGBAf colors[6] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1),
        ColorRGBAf(1, 1, 0, 1), ColorRGBAf(0, 1, 1, 1), ColorRGBAf(1, 0, 1, 1)};
    int axis = 0;
    float best = -2.0f;
    const Vector3f axes[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0),
        Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
    for (int i = 0; i < 6; ++i)
    {
        if (Dot(forward, axes[i]) > best)
        {
            best = Dot(forward, axes[i]);
            axis = i;
        }
    }
    return colors[axis];
}

// Stands in for a scene with a coloured wall on each axis: each face is cleared in the colour of
// the axis its view looks along.
void ClearToViewAxisColor(Camera& camera, CullingOutput&, uint32_t)
{
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    const Vector3f forward(-view.Get(2, 0), -view.Get(2, 1), -view.Get(2, 2));
    GetGfxDevice()->Clear(kGfxClearColor | kGfxClearDepth, AxisColor(forward), 1.0f, 0, GetDefaultPassContext());
}
} // namespace

// Each face of a cubemap rendered on Mesa and read back holds the colour placed along its axis.
TEST_F(ReflectionProbeCaptureGLESTest, EachCubemapFaceShowsWhatLiesAlongItsAxis)
{
    Camera& camera = MakeCamera("Cube", Vector3f(0, 0, 0));
    auto* cubemap
        = static_cast<Cubemap*>(Object::CreateByClassID(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
    cubemap->InitTexture(16, 16, kTexFormatARGB32, 0, 6, 1, nullptr);
    ASSERT_TRUE(Camera::RenderToCubemap(camera, cubemap, 63u, &ClearToViewAxisColor));
    const Vector3f axes[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0),
        Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
    for (int face = 0; face < 6; ++face)
    {
        ColorRGBAf pixel;
        ASSERT_TRUE(cubemap->GetPixels(8, 8, 1, 1, 0, &pixel, face));
        EXPECT_EQ(pixel, AxisColor(axes[face])) << "face " << face;
    }
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(nullptr);
    DestroyObjectNow(cubemap);
}
