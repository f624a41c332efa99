#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/GlobalIllumination/GIEnvironmentCapture.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
std::vector<int> s_DrawnPasses;
int s_WholeSkies = 0;

void RecordFacePass(Radir::Material&, int pass)
{
    s_DrawnPasses.push_back(pass);
}

void RecordWholeSky(Radir::Material&)
{
    ++s_WholeSkies;
}

// The sky drawers the render loops install, recorded; the recording device renders nothing.
class GIEnvironmentCaptureTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_SavedHooks = GetRenderLoopHooks();
        RenderLoopHooks hooks = m_SavedHooks;
        hooks.drawSkyboxFacePass = &RecordFacePass;
        hooks.drawSkybox = &RecordWholeSky;
        SetRenderLoopHooks(hooks);
        s_DrawnPasses.clear();
        s_WholeSkies = 0;
    }
    void TearDown() override
    {
        SetRenderLoopHooks(m_SavedHooks);
        GetRenderBufferManager().DestroyAll();
        DestroyObjectNow(m_Settings);
        CameraTest::TearDown();
    }

    RenderSettings* m_Settings = nullptr;
    RenderLoopHooks m_SavedHooks;
    TestScriptMapper m_Shaders;
};

TEST_F(GIEnvironmentCaptureTest, ASixPassSkyDrawsEachFacesOwnPass)
{
    Radir::Material* six = Radir::Material::CreateMaterial(*m_Shaders.Add("Sky/Six", 6), 0);
    Radir::Material* one = Radir::Material::CreateMaterial(*m_Shaders.Add("Sky/One", 1), 0);
    m_Settings->SetAmbientMode(0);
    std::vector<float> faces(6 * 4 * 4 * 4, -1.0f);

    m_Settings->SetSkyboxMaterial(six);
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_Settings, 4, faces.data()));
    // Faces +X, -X, +Y, -Y, +Z, -Z: +Y is pass 4, +Z pass 0.
    EXPECT_EQ(s_DrawnPasses, (std::vector<int> {2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(0, s_WholeSkies);
    EXPECT_EQ(1.0f, faces[3]) << "every face converted, alpha 1";

    m_Settings->SetSkyboxMaterial(one);
    s_DrawnPasses.clear();
    ASSERT_TRUE(CaptureEnvironmentLighting(*m_Settings, 4, faces.data()));
    EXPECT_TRUE(s_DrawnPasses.empty());
    EXPECT_EQ(6, s_WholeSkies) << "the whole sky once per face";

    // Without the render loops' drawers the sky cannot be captured.
    RenderLoopHooks none = GetRenderLoopHooks();
    none.drawSkybox = nullptr;
    SetRenderLoopHooks(none);
    EXPECT_FALSE(CaptureEnvironmentLighting(*m_Settings, 4, faces.data()));
    m_Settings->SetSkyboxMaterial(nullptr);
    DestroyObjectNow(six);
    DestroyObjectNow(one);
}

TEST_F(GIEnvironmentCaptureTest, ScaledColoursKeepGammaAndScaleAlpha)
{
    m_Settings->SetAmbientColors(
        ColorRGBAf(0.5f, 0.25f, 0.0f, 1.0f), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.5f), ColorRGBAf(1, 1, 1, 1));
    m_Settings->SetAmbientIntensity(2.0f);
    EXPECT_EQ(ColorRGBAf(1.0f, 0.5f, 0.0f, 2.0f), GetAmbientSkyColorScaled(*m_Settings));
    EXPECT_EQ(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), GetAmbientEquatorColorScaled(*m_Settings));
    EXPECT_EQ(ColorRGBAf(2, 2, 2, 2), GetAmbientGroundColorScaled(*m_Settings));
}

TEST_F(GIEnvironmentCaptureTest, FacesConvertByImageFormat)
{
    std::vector<float> buffer(2 * 1 * 4, -1.0f);
    // One texel per face: face 1 starts after one texel.
    const uint8_t bytes[4] = {7, 255, 128, 0}; // alpha, red, green, blue
    const ImageReference eight(1, 1, 4, kTexFormatARGB32, const_cast<uint8_t*>(bytes));
    ConvertEnvironmentFace({buffer.data(), 1.0f}, eight, 1);
    EXPECT_EQ(-1.0f, buffer[0]) << "face 0 untouched";
    EXPECT_EQ(1.0f, buffer[4]);
    EXPECT_NEAR(0.2158605f, buffer[5], 1e-6f);
    EXPECT_EQ(0.0f, buffer[6]);
    EXPECT_EQ(1.0f, buffer[7]) << "alpha is 1";

    const float floats[4] = {0.5f, 0.5f, 2.0f, 0.0f};
    const ImageReference wide(1, 1, 16, kTexFormatARGBFloat, const_cast<float*>(floats));
    const bool wasLinear = IsLinearShaderColorSpace();
    SetShaderColorSpace(0);
    ConvertEnvironmentFace({buffer.data(), 2.0f}, wide, 0);
    EXPECT_EQ(1.0f, buffer[0]) << "gamma: linear of 2 x 0.5";
    EXPECT_FLOAT_EQ(std::pow(4.0f, 2.2f), buffer[1]);
    SetShaderColorSpace(1);
    ConvertEnvironmentFace({buffer.data(), 2.0f}, wide, 0);
    EXPECT_NEAR(GammaToLinearChannel(2.0f * LinearToGammaChannel(0.5f)), buffer[0], 1e-6f);
    EXPECT_FLOAT_EQ(std::pow(2.0f * std::pow(2.0f, 1.0f / 2.2f), 2.2f), buffer[1]);
    SetShaderColorSpace(wasLinear ? 1 : 0);

    buffer.assign(buffer.size(), -1.0f);
    const ImageReference other(1, 1, 3, kTexFormatRGB24, const_cast<uint8_t*>(bytes));
    ConvertEnvironmentFace({buffer.data(), 1.0f}, other, 0);
    EXPECT_EQ(std::vector<float>(8, -1.0f), buffer) << "other formats are ignored";
}
} // namespace
