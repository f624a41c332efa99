/*
 * Checks that render settings reach the graphics device as shader vectors and keywords, and that
 * they survive loading and saving. The fixture makes one RenderSettings object per test, while the
 * helpers Vector and KeywordOn read state shared by the whole process: the device's built-in
 * parameters and the default pass context. A test therefore sets values, has them applied, and
 * only then reads them back. The last two tests go through the transfer classes instead, once with
 * an older stored layout and once with the current one.
 */
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The settings as stored before the three ambient colours: one colour under "m_Ambient".
struct RenderSettingsVersion1
{
    // Reports the name of the real class, so that the stored layout passes for an older
    // RenderSettings.
    static const char* GetTypeString() { return "RenderSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(fog, "m_Fog");
        // The bool before this takes a single byte, so the stream is padded before the floats
        // start.
        transfer.Align();
        transfer.Transfer(r, "m_Ambient.r");
        transfer.Transfer(ambient, "m_Ambient");
    }
    struct Color
    {
        // The channels all differ, so one read into the wrong place would show up.
        float r = 0.25f, g = 0.5f, b = 0.75f, a = 1.0f;
        static const char* GetTypeString() { return "ColorRGBA"; }
        template<class T> void Transfer(T& transfer)
        {
            transfer.Transfer(r, "r");
            transfer.Transfer(g, "g");
            transfer.Transfer(b, "b");
            transfer.Transfer(a, "a");
        }
    };
    bool fog = true;
    float r = 0.0f; // an unrelated field the reader skips
    Color ambient;
};

class RenderSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Settings, nullptr);
        m_Settings->Reset();
    }
    void TearDown() override { DestroyObjectNow(m_Settings); }

    // Returns what was last applied to the device, by whichever object, and not what m_Settings
    // holds at the moment.
    static Vector4f Vector(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return GetGfxDevice()->GetBuiltinParams().vectors[index];
    }
    static bool KeywordOn(const char* keyword)
    {
        return GetDefaultPassContext().keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(keyword));
    }

    RenderSettings* m_Settings = nullptr;
};
} // namespace

TEST_F(RenderSettingsTest, FogValuesFollowTheModeAndAreResetWhenFogIsOff)
{
    // Applied explicitly, since the device may still hold fog values from an earlier test.
    m_Settings->ApplyFog();
    EXPECT_EQ(Vector("radir_FogStart").x, 10000.0f);
    EXPECT_EQ(Vector("radir_FogEnd").w, 20000.0f);
    EXPECT_EQ(Vector("radir_FogParams").z, 0.0f);
    for (const char* keyword : {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"})
        EXPECT_FALSE(KeywordOn(keyword)) << keyword;
    EXPECT_EQ(GetActiveFogMode(), 0);

    m_Settings->SetFogMode(RenderSettings::kFogLinear);
    m_Settings->SetLinearFogRange(0.0f, 300.0f);
    m_Settings->SetFogDensity(0.5f);
    // Switching fog on applies the mode, range and density set above, so no ApplyFog call is
    // needed before reading. Switching it off at the end of the test works the same way.
    m_Settings->SetUseFog(true);
    const Vector4f params = Vector("radir_FogParams");
    EXPECT_FLOAT_EQ(params.x, 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(params.y, 0.5f * 1.442695f);
    // For the range 0..300 the slope is -1 / (300 - 0) and the offset 300 / (300 - 0) = 1, so
    // slope * distance + offset falls from 1 at the start to 0 at the end.
    EXPECT_FLOAT_EQ(params.z, -1.0f / 300.0f);
    EXPECT_FLOAT_EQ(params.w, 1.0f);
    EXPECT_EQ(Vector("radir_FogEnd").y, 300.0f);
    EXPECT_TRUE(KeywordOn("FOG_LINEAR"));
    EXPECT_EQ(GetActiveFogMode(), 1);

    // A degenerate linear range gives no slope rather than a division by zero.
    m_Settings->SetLinearFogRange(5.0f, 5.00001f);
    m_Settings->ApplyFog();
    EXPECT_EQ(Vector("radir_FogParams").z, 0.0f);
    // The offset has the same divisor as the slope and is zeroed with it; 5 / 0.00001 would be
    // about 500000.
    EXPECT_EQ(Vector("radir_FogParams").w, 0.0f);

    m_Settings->SetFogMode(RenderSettings::kFogExponentialSquared);
    m_Settings->ApplyFog();
    EXPECT_TRUE(KeywordOn("FOG_EXP2"));
    EXPECT_FALSE(KeywordOn("FOG_LINEAR")) << "switching modes clears the previous keyword";
    m_Settings->SetUseFog(false);
    EXPECT_FALSE(KeywordOn("FOG_EXP2"));
}

TEST_F(RenderSettingsTest, FogFactorIsExponentialSquaredOnlyWithFog)
{
    m_Settings->SetFogDensity(0.1f);
    EXPECT_EQ(m_Settings->CalcFogFactor(10.0f), 0.0f);
    m_Settings->SetUseFog(true);
    // Density 0.1 times distance 10 is 1, and so is its square, which gives 1 - exp(-1), about
    // 0.632. Without fog the same call returned 0.
    EXPECT_FLOAT_EQ(m_Settings->CalcFogFactor(10.0f), 1.0f - std::exp(-1.0f));
}

TEST_F(RenderSettingsTest, ConsistencyCheckRepairsStoredValues)
{
    m_Settings->SetFogDensity(3.0f);
    m_Settings->SetLinearFogRange(50.0f, 10.0f);
    m_Settings->CheckConsistency();
    // The repaired values are read through the device, so fog has to be switched on first.
    m_Settings->SetFogMode(RenderSettings::kFogLinear);
    m_Settings->SetUseFog(true);
    // The density of 3 is cut to 1, and the end, which lay before the start, is moved to 0.01 past
    // it: 50 + 0.01.
    EXPECT_FLOAT_EQ(Vector("radir_FogDensity").x, 1.0f);
    EXPECT_FLOAT_EQ(Vector("radir_FogEnd").x, 50.01f);
}

TEST_F(RenderSettingsTest, AmbientProbeAndVectorsFollowTheMode)
{
    const ColorRGBAf sky(0.5f, 0.25f, 1.0f, 1.0f);
    const ColorRGBAf equator(0.2f, 0.2f, 0.2f, 1.0f);
    const ColorRGBAf ground(0.0f, 0.1f, 0.0f, 1.0f);
    m_Settings->SetAmbientColors(sky, equator, ground);
    m_Settings->SetAmbientIntensity(2.0f);

    // Flat: the sky colour, scaled then made linear, as the constant term only.
    m_Settings->SetAmbientMode(RenderSettings::kAmbientFlat);
    m_Settings->ApplyRenderSettings();
    SphericalHarmonicsL2 expected;
    // The sky (0.5, 0.25, 1) times intensity 2 is (1, 0.5, 2), and the conversion to linear comes
    // after that. Alpha is scaled to 2 but not converted.
    expected.AddAmbient(ColorRGBAf(GammaToLinearSpace(1.0f), GammaToLinearSpace(0.5f), GammaToLinearSpace(2.0f), 2.0f));
    EXPECT_EQ(m_Settings->GetAmbientProbe(), expected);

    // Gradient: the equator as the constant, the other two as lights from above and below.
    m_Settings->SetAmbientMode(RenderSettings::kAmbientGradient);
    m_Settings->ApplyRenderSettings();
    const SphericalHarmonicsL2& probe = m_Settings->GetAmbientProbe();
    // Channel 0 is red, where the sky has 0.5 and the ground 0, so their difference cannot cancel
    // out.
    EXPECT_NE(probe.GetCoefficient(0, 1), 0.0f) << "the y term carries sky minus ground";
    EXPECT_EQ(probe.GetCoefficient(0, 3), 0.0f) << "nothing along x";

    m_Settings->SetupAmbient();
    const Vector4f skyVector = Vector("radir_AmbientSky");
    // These vectors carry the scaled colours without conversion to linear: 0.5 * 2 = 1 and 1 * 2 =
    // 2, and for the ground's green 0.1 * 2 = 0.2.
    EXPECT_FLOAT_EQ(skyVector.x, 1.0f);
    EXPECT_FLOAT_EQ(skyVector.z, 2.0f);
    // Equals the sky's green as it was set, not the 0.5 that the scaling of radir_AmbientSky
    // gives.
    EXPECT_FLOAT_EQ(Vector("glstate_lightmodel_ambient").y, 0.25f);
    EXPECT_FLOAT_EQ(Vector("radir_AmbientGround").y, 0.2f);
}

TEST_F(RenderSettingsTest, VersionOneAmbientColourLoadsAsFlatAmbient)
{
    // The conversions are registered for the whole process, so they are cleared again right after
    // the read.
    TypeTreeReadTransfer::RegisterBasicTypeConversions();
    RenderSettingsVersion1 stored;
    ReadObjectThroughStoredLayout(*m_Settings, stored);
    TypeTreeReadTransfer::ClearTypeConversions();

    EXPECT_TRUE(m_Settings->GetUseFog());
    EXPECT_EQ(m_Settings->GetAmbientMode(), RenderSettings::kAmbientFlat);
    // The single stored colour has to arrive in all three ambient colours.
    for (const ColorRGBAf* color : {&m_Settings->GetAmbientSkyColor(), &m_Settings->GetAmbientEquatorColor(),
             &m_Settings->GetAmbientGroundColor()})
    {
        // The unrelated field "m_Ambient.r" holds 0, so 0.25 also shows that the reader did not
        // mistake it for the red channel.
        EXPECT_EQ(color->r, 0.25f);
        EXPECT_EQ(color->b, 0.75f);
    }
    // Stored before version 6: the reflection intensity was linear.
    EXPECT_FLOAT_EQ(m_Settings->GetReflectionIntensity(), LinearToGammaSpace(1.0f));
}

TEST_F(RenderSettingsTest, StoredFormRoundTripsThroughItsOwnTree)
{
    m_Settings->SetFogMode(RenderSettings::kFogExponential);
    m_Settings->SetAmbientIntensity(0.75f);
    m_Settings->SetUseFog(true);
    // The fixture knows nothing of this second object, so the test destroys it at the end.
    RenderSettings* copy = static_cast<RenderSettings*>(
        Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, m_Settings, int32_t(sizeof(RenderSettings)));
    m_Settings->RunTransfer(build);
    const std::string described = DescribeTree(tree);
    // The probe's 108 bytes are 27 floats of 4 bytes, nine for each of three colour channels.
    EXPECT_NE(described.find("1 SphericalHarmonicsL2 m_AmbientProbe 108"), std::string::npos) << described;
    EXPECT_NE(described.find("2 float sh[ 9] 4"), std::string::npos);
    EXPECT_NE(described.find("1 PPtr<Light> m_Sun 12"), std::string::npos);
    // 18432 is 0x4800: the 0x800 flag plus 0x4000 for alignment.
    EXPECT_NE(described.find("1 bool m_Fog 1 18432"), std::string::npos) << "meta 0x800 and aligned";

    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer write(0);
    write.SetWriter(writer);
    m_Settings->RunTransfer(write);
    // Writing is completed before the reader is set up, because the reader is given the writer's
    // blocks and length as they stand at that point.
    write.Complete();
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(writer.GetFileLength()), writer.GetCacheSize());
    StreamReadTransfer read(0);
    read.SetReader(reader, 0, writer.GetFileLength());
    copy->RunTransfer(read);
    EXPECT_TRUE(copy->GetUseFog());
    EXPECT_EQ(copy->GetAmbientIntensity(), 0.75f);
    DestroyObjectNow(copy);
}
