/*
 * Tests the hashes that show whether the environment, a light or a material has changed, and the
 * collection of lights by lightmapping mask. A typical test hashes one state, changes one property
 * and hashes again, which pins both what must alter a hash and what must leave it alone. Where the
 * exact value matters, Chain rebuilds it from raw bytes. The fixture supplies a freshly reset
 * RenderSettings and destroys it together with the materials a test asked for.
 */
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/GlobalIllumination/GIChangeHashes.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <gtest/gtest.h>

namespace
{
// SpookyHash reads both seed words and writes its result over them, so one call's result seeds the
// next and the order of calls matters. The seed is a copy; the caller's hash stays as it was.
Hash128 Chain(Hash128 seed, const void* bytes, size_t length)
{
    SpookyHash::Hash128(bytes, length, &seed.u64[0], &seed.u64[1]);
    return seed;
}

class GIChangeHashesTests : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Settings = static_cast<RenderSettings*>(
            Object::CreateByClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
    }
    void TearDown() override
    {
        DestroyObjectNow(m_Settings);
        for (Radir::Material* material : m_Materials)
            DestroyObjectNow(material);
        CameraTest::TearDown();
    }

    Light& MakeLight(int type, int lightmapping = 4)
    {
        Radir::GameObject* gameObject = CreateGameObject("light", "Transform", "Light", nullptr);
        m_GameObjects.push_back(gameObject);
        Light& light = *static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
        light.GetWritableData().m_Type = type;
        light.GetWritableData().m_Lightmapping = lightmapping;
        return light;
    }
    static void MoveTo(Light& light, float x)
    {
        light.GetGameObjectPtr()->GetTransform()->SetLocalPosition(Vector3f(x, 2.0f, 3.0f));
        // The light is told of the move by hand, before its hash is taken.
        light.OnTransformChanged();
    }

    Radir::Material* MakeMaterial()
    {
        auto* material = static_cast<Radir::Material*>(
            Object::CreateByClassID(Radir::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material->Reset();
        m_Materials.push_back(material);
        return material;
    }

    RenderSettings* m_Settings = nullptr;
    std::vector<Radir::Material*> m_Materials;
};
} // namespace

TEST_F(GIChangeHashesTests, EnvironmentHashChainsIntensityAndTheSaltLast)
{
    m_Settings->SetAmbientMode(3);
    m_Settings->SetAmbientColors(ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1));
    m_Settings->SetAmbientIntensity(0.0f);
    // Zero intensity gives the zero hash even though equator and ground are coloured, so not even
    // the salt is mixed in.
    EXPECT_EQ(ComputeEnvironmentHash(*m_Settings, false), Hash128());

    // A black sky: intensity, then the salt, each chained from (0, 0).
    const float intensity = 0.75f;
    m_Settings->SetAmbientIntensity(intensity);
    const uint32_t salt = 0x0C02C18A;
    const Hash128 expected = Chain(Chain(Hash128(), &intensity, 4), &salt, 4);
    EXPECT_EQ(ComputeEnvironmentHash(*m_Settings, false), expected);
    EXPECT_NE(ComputeEnvironmentHash(*m_Settings, false), Chain(Chain(Hash128(), &salt, 4), &intensity, 4));

    // A coloured sky: its linear colour and the colour-space flag come first.
    m_Settings->SetAmbientColors(ColorRGBAf(0.5f, 0.25f, 0, 1), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1));
    const ColorRGBAf sky = GetAmbientSkyColorLinear(*m_Settings);
    // Intensity scales the gamma colour before the conversion: 0.5 * 0.75 = 0.375, then to linear.
    // Alpha is scaled to 0.75 but not converted.
    EXPECT_FLOAT_EQ(sky.r, GammaToLinearChannel(0.375f));
    EXPECT_FLOAT_EQ(sky.a, 0.75f);
    const int32_t linear = 1;
    const Hash128 coloured = Chain(Chain(Chain(Chain(Hash128(), &sky, 16), &linear, 4), &intensity, 4), &salt, 4);
    EXPECT_EQ(ComputeEnvironmentHash(*m_Settings, true), coloured);
}

TEST_F(GIChangeHashesTests, TrilightHashFollowsTheEquatorColour)
{
    m_Settings->SetAmbientMode(1);
    m_Settings->SetAmbientColors(
        ColorRGBAf(0.2f, 0.2f, 0.2f, 1), ColorRGBAf(0.1f, 0.1f, 0.1f, 1), ColorRGBAf(0, 0, 0, 1));
    const Hash128 before = ComputeEnvironmentHash(*m_Settings, false);
    // Only the equator's green moves, from 0.1 to 0.3; sky and ground keep their values.
    m_Settings->SetAmbientColors(
        ColorRGBAf(0.2f, 0.2f, 0.2f, 1), ColorRGBAf(0.1f, 0.3f, 0.1f, 1), ColorRGBAf(0, 0, 0, 1));
    EXPECT_NE(ComputeEnvironmentHash(*m_Settings, false), before);
}

TEST_F(GIChangeHashesTests, SmallMovesAndDirectionalTranslationsKeepTheLightHash)
{
    Light& point = MakeLight(kLightPoint);
    MoveTo(point, 1.0f);
    const Hash128 at1 = ComputeLightHash(point);
    // In thousandths, 1.0 and 1.0004 both become 1000, while 1.002 becomes 1002.
    MoveTo(point, 1.0004f);
    EXPECT_EQ(ComputeLightHash(point), at1);
    MoveTo(point, 1.002f);
    EXPECT_NE(ComputeLightHash(point), at1);

    Light& sun = MakeLight(kLightDirectional);
    MoveTo(sun, 0.0f);
    const Hash128 sunHash = ComputeLightHash(sun);
    // A directional light shines the same from anywhere, so 500 units change nothing, while a new
    // intensity does.
    MoveTo(sun, 500.0f);
    EXPECT_EQ(ComputeLightHash(sun), sunHash);
    sun.SetIntensity(2.0f);
    EXPECT_NE(ComputeLightHash(sun), sunHash);
}

TEST(GIQuantizedHashes, QuantiseToThousandthsAndSaturateBeyondTheRange)
{
    // Traced: 1.0004 gives 1000.9 and so 1000; -2.5 gives -2499.5 and so -2499; 3.0e9 gives about
    // 3.0e12, which int32_t cannot hold, and is clamped.
    const float vector[3] = {1.0004f, -2.5f, 3.0e9f};
    const int32_t quantized[3] = {1000, -2499, INT32_MAX}; // trunc(x * 1000 + 0.5), toward zero
    EXPECT_EQ(HashQuantizedVector3(vector), Chain(Hash128(), quantized, 12));
}

TEST_F(GIChangeHashesTests, LightsAreCollectedByTheirLightmappingMask)
{
    Light& always = MakeLight(kLightPoint, 0);
    Light& realtime = MakeLight(kLightPoint, 4);
    Light& area = MakeLight(3, 4); // counts as 2
    dynamic_array<Light*> lights(kMemTempAlloc);
    EXPECT_EQ(CollectGILights(lights, 0, false), 1);
    EXPECT_EQ(lights[0], &always);
    lights.clear();
    // Mask 4 adds the realtime light to the one with value 0, which mask 0 found too. The area
    // light stays out: it was set to 4 but is taken as 2.
    EXPECT_EQ(CollectGILights(lights, 4, false), 2);
    EXPECT_EQ(lights[1], &realtime);
    lights.clear();
    EXPECT_EQ(CollectGILights(lights, 0, true), 3);
    lights.clear();
    // Mask 6 covers both 4 and 2, so only the inactive object and the disabled component can keep
    // these two lights out.
    area.GetGameObjectPtr()->SetActive(false);
    realtime.SetEnabled(false);
    EXPECT_EQ(CollectGILights(lights, 6, false), 1);
}

TEST_F(GIChangeHashesTests, MaterialHashIgnoresPropertyOrderAndTextureReferences)
{
    Radir::Material* first = MakeMaterial();
    Radir::Material* second = MakeMaterial();
    EXPECT_EQ(ComputeMaterialHash(nullptr), Hash128());
    RadirPropertySheet& a = first->GetSavedProperties();
    RadirPropertySheet& b = second->GetSavedProperties();
    int32_t tint = -1;
    int32_t exposure = -1;
    int32_t tex = -1;
    FastPropertyName::Init(tint, "_GITestTint");
    FastPropertyName::Init(exposure, "_GITestExposure");
    FastPropertyName::Init(tex, "_GITestTex");
    const int32_t names[] = {tint, exposure, tex};
    // Sheet a gets its colour first and sheet b its float first, with equal values.
    a.m_Colors[names[0]] = ColorRGBAf(1, 0, 0, 1);
    a.m_Floats[names[1]] = 1.5f;
    b.m_Floats[names[1]] = 1.5f;
    b.m_Colors[names[0]] = ColorRGBAf(1, 0, 0, 1);
    a.m_TexEnvs[names[2]].m_Texture.SetInstanceID(11);
    b.m_TexEnvs[names[2]].m_Texture.SetInstanceID(12);
    EXPECT_EQ(ComputeMaterialHash(first), ComputeMaterialHash(second));

    // The texture's instance ID does not count, but its offset does.
    b.m_TexEnvs[names[2]].m_Offset = Vector2f(0.5f, 0.0f);
    EXPECT_NE(ComputeMaterialHash(first), ComputeMaterialHash(second));
    // The offset goes back to zero so that the flag bit, flipped by the XOR whatever its value, is
    // the only difference left.
    b.m_TexEnvs[names[2]].m_Offset = Vector2f(0.0f, 0.0f);
    second->SetLightmapFlags(first->GetLightmapFlags() ^ 1);
    EXPECT_NE(ComputeMaterialHash(first), ComputeMaterialHash(second));
}
