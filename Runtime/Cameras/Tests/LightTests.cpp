/*
 * Exercises lights through their shared data record: clamping, cookie checks, copy on write,
 * derived shading values, listing order and stored layouts. Tests mostly write raw fields through
 * GetWritableData, call the one step under test, then read the result back through GetSharedData.
 * Lights come either on a GameObject, where a transform or the scene list matters, or detached, in
 * which case the test destroys them itself. The storage tests wrap a light in small adapters so
 * that one light's fields can be written in a current or older layout and read into another light.
 * The last tests use a bare SharedLightData with no light around it.
 */
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/SceneLightList.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/Texture2D.h"

namespace
{
// Lends a light the type name and Transfer the layout helpers call. It only points at the light,
// which has to outlive it and is destroyed separately.
struct StoredLight
{
    Light* light;
    static const char* GetTypeString() { return "Light"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { light->Transfer(transfer); }
};

// The light as an older writer stored it: version 5 and before, no cookie size from version 2 down,
// a version 1 layer mask.
struct OldStoredLight
{
    Light* light;
    int version;
    static const char* GetTypeString() { return "Light"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The base class part goes first and keeps its own layout; the version set after it
        // applies to the light's fields.
        light->Behaviour::Transfer(transfer);
        transfer.SetVersion(version);
        SharedLightData& d = light->GetWritableData();
        transfer.Transfer(d.m_Type, "m_Type");
        transfer.Transfer(d.m_Intensity, "m_Intensity");
        transfer.Transfer(d.m_SpotAngle, "m_SpotAngle");
        // At version 2 the field is missing from the stored tree altogether, rather than stored as
        // zero, so the reader has to derive a value.
        if (version > 2)
            transfer.Transfer(d.m_CookieSize, "m_CookieSize");
        // A local class can't have member templates, so Transfer is overloaded for the two writing
        // passes: one builds the tree, the other streams the bits. Only the tree carries the
        // version. The reference binds to the light's own mask, so no copy is made.
        struct OldMask
        {
            uint32_t& bits;
            static const char* GetTypeString() { return "BitField"; }
            void Transfer(TypeTreeBuildTransfer& inner) { inner.SetVersion(1), inner.Transfer(bits, "m_Bits"); }
            void Transfer(StreamWriteTransfer& inner) { inner.Transfer(bits, "m_Bits"); }
        } mask {d.m_CullingMask};
        transfer.Transfer(mask, "m_CullingMask");
    }
};

class LightTest : public CameraTest
{
protected:
    // Makes a light on a GameObject that also has a Transform. The object goes into the inherited
    // m_GameObjects, so tests don't destroy these lights themselves.
    Light& MakeLight(const char* name)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "Transform", "Light", nullptr);
        m_GameObjects.push_back(gameObject);
        return *static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
    }
    // Makes a light with no GameObject and records it nowhere, so each caller must hand it to
    // DestroyObjectNow.
    static Light& NewLight()
    {
        auto& light
            = *static_cast<Light*>(Object::CreateByClassID(Light::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        light.Reset();
        return light;
    }
    template<class T> T& MakeTexture(int width, int height)
    {
        auto& texture = *static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture.Reset();
        // A cubemap needs six images, one for each face; a 2D texture needs one.
        texture.InitTexture(width, height, kTexFormatRGBA32, 0, T::kClassID == Cubemap::kClassID ? 6 : 1, -1, nullptr);
        m_Objects.push_back(&texture);
        return texture;
    }
    // Destroys the textures from MakeTexture before the base fixture tears down. The list is
    // cleared so that no destroyed pointer stays in it.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObjectNow(object);
        m_Objects.clear();
        CameraTest::TearDown();
    }
    std::vector<Object*> m_Objects;
};

// Copies the scene's light list into a vector, in list order. End() is the node past the last
// light, so an empty list gives an empty vector. The list itself must exist, as its pointer is not
// checked.
std::vector<Light*> ListedLights()
{
    std::vector<Light*> lights;
    const SceneLightList& list = *GetSceneLightListPtr();
    for (const ListNode<Light>* node = list.First(); node != list.End(); node = node->GetNext())
        lights.push_back(node->GetOwner());
    return lights;
}
} // namespace

TEST_F(LightTest, TheConsistencyCheckClampsStoredValues)
{
    struct Case
    {
        float spotAngle, range, nearPlane;
        int lightmapping;
        float expectedAngle, expectedNear;
        int expectedLightmapping;
    };
    // Angles are held to 1 to 179. The near plane's lower bound follows the range up to a cap:
    // range 5 gives 0.05, a hundredth of it, while range 50 gives 0.1 and not 0.5. Its upper bound
    // is 10, and 0.2 lies between and stays. Lightmapping values 3, 0 and 8 become 4, while 2 is
    // kept.
    const Case cases[] = {
        {0.0f, 5.0f, 0.0f, 3, 1.0f, 0.05f, 4},
        {200.0f, 50.0f, 0.0f, 0, 179.0f, 0.1f, 4},
        {30.0f, 5.0f, 20.0f, 8, 30.0f, 10.0f, 4},
        {30.0f, 5.0f, 0.2f, 2, 30.0f, 0.2f, 2},
    };
    for (const Case& c : cases)
    {
        Light& light = NewLight();
        SharedLightData& d = light.GetWritableData();
        d.m_SpotAngle = c.spotAngle;
        d.m_Range = c.range;
        d.m_Shadows.m_NearPlane = c.nearPlane;
        d.m_Lightmapping = c.lightmapping;
        light.CheckConsistency();
        EXPECT_FLOAT_EQ(light.GetSharedData().m_SpotAngle, c.expectedAngle);
        EXPECT_FLOAT_EQ(light.GetSharedData().m_Shadows.m_NearPlane, c.expectedNear);
        EXPECT_EQ(light.GetSharedData().m_Lightmapping, c.expectedLightmapping);
        DestroyObjectNow(&light);
    }
}

TEST_F(LightTest, CookiesOfTheWrongKindAreDropped)
{
    Texture2D& wide = MakeTexture<Texture2D>(256, 128);
    Texture2D& square = MakeTexture<Texture2D>(64, 64);
    Cubemap& cube = MakeTexture<Cubemap>(32, 32);
    struct Case
    {
        int type;
        Texture* cookie;
        bool kept;
        int errors;
    };
    // A spot light takes a square 2D texture and a point light a cubemap. Only the 256 x 128 spot
    // cookie logs an error; a texture of the wrong class is dropped silently.
    const Case cases[] = {
        {kLightSpot, &wide, false, 1},
        {kLightSpot, &square, true, 0},
        {kLightPoint, &square, false, 0},
        {kLightPoint, &cube, true, 0},
        {kLightDirectional, &cube, false, 0},
    };
    for (const Case& c : cases)
    {
        Light& light = NewLight();
        light.GetWritableData().m_Type = c.type;
        light.GetWritableData().m_Cookie = PPtr<Texture>(c.cookie);
        // Created anew for each case, so an error logged by an earlier case isn't counted again.
        LogMessageCapture messages;
        light.CheckConsistency();
        EXPECT_EQ(static_cast<Texture*>(light.GetSharedData().m_Cookie) != nullptr, c.kept) << c.type;
        EXPECT_EQ(messages.Count("Spotlight cookies must be square (width and height must be equal)"), c.errors);
        DestroyObjectNow(&light);
    }
}

TEST_F(LightTest, AChangeWhileAJobHoldsTheDataGoesToAPrivateCopy)
{
    Light& light = MakeLight("shared");
    SharedLightData& held = light.GetSharedData();
    // This extra reference stands for the job's. With the record shared, SetIntensity must write
    // to a new one, and the reference also keeps the old record alive for the checks below.
    held.AddRef();
    light.SetIntensity(12.0f);
    EXPECT_NE(&light.GetSharedData(), &held);
    EXPECT_FLOAT_EQ(light.GetSharedData().m_Intensity, 8.0f) << "intensity is clamped to 8";
    EXPECT_FLOAT_EQ(held.m_Intensity, 1.0f) << "the job's copy is unchanged";
    // Gives back the reference added above. It comes last because the record may be freed here.
    held.Release(held.m_MemoryLabel);
}

TEST_F(LightTest, DerivedShadingValuesFollowTheTypeAndTransform)
{
    Light& light = MakeLight("spot");
    light.GetGameObject().GetTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    light.GetWritableData().m_Type = kLightSpot;
    light.GetWritableData().m_Range = 5.0f;
    // The fields above were written directly, so the derived values have to be refreshed by hand.
    light.RefreshDerivedState();
    const LightPrecalc& p = light.GetSharedData().m_Precalc;
    EXPECT_EQ(p.positionOrDirection.x, 1.0f);
    // A w of 1 marks a position rather than a direction.
    EXPECT_EQ(p.positionOrDirection.w, 1.0f);
    EXPECT_FLOAT_EQ(p.attenuationFactor, 1.0f);
    EXPECT_FLOAT_EQ(p.spotAngle, 30.0f);
    // The angle is still the default 30 degrees, and the cotangent is taken of half of it: cot(15)
    // = 3.7320507.
    EXPECT_NEAR(light.GetSharedData().m_SpotCotangent, 3.7320507f, 1e-4f);

    light.GetWritableData().m_Type = 7;
    // Starts after the valid refresh, so the count covers only the refresh with type 7.
    LogMessageCapture messages;
    light.RefreshDerivedState();
    EXPECT_EQ(messages.Count("Unsupported light type"), 1);
}

TEST_F(LightTest, LightsListInTheOrderTheyWereLastEnabled)
{
    Light& b = MakeLight("B");
    Light& a = MakeLight("A");
    // Whole lists are compared, so the test also relies on no other light being enabled in the
    // scene.
    EXPECT_EQ(ListedLights(), (std::vector<Light*> {&b, &a}));
    b.SetEnabled(false);
    // Enabling appends at the end: {B, A} becomes {A} on disabling B, then {A, B}.
    b.SetEnabled(true);
    EXPECT_EQ(ListedLights(), (std::vector<Light*> {&a, &b}));
    a.SetEnabled(false);
    EXPECT_EQ(ListedLights(), (std::vector<Light*> {&b}));
}

TEST_F(LightTest, StoredLightsReadBackAndOlderLayoutsAreUpgraded)
{
    Light& written = NewLight();
    written.GetWritableData().m_Type = kLightSpot;
    written.GetWritableData().m_Range = 7.0f;
    written.GetWritableData().m_CullingMask = 0x1234u;
    StoredLight stored {&written};
    Light& read = NewLight();
    StoredLight target {&read};
    ReadThroughTree(target, stored);
    EXPECT_EQ(read.GetSharedData().m_Type, kLightSpot);
    EXPECT_FLOAT_EQ(read.GetSharedData().m_Range, 7.0f);
    EXPECT_EQ(read.GetSharedData().m_CullingMask, 0x1234u);

    // Version 2: no cookie size (twice the spot angle), half the intensity, and a version 1 mask
    // whose bit 5 meant every user layer.
    Light& old = NewLight();
    old.GetWritableData().m_SpotAngle = 40.0f;
    old.GetWritableData().m_Intensity = 0.5f;
    old.GetWritableData().m_CullingMask = 1u << 5;
    OldStoredLight oldSource {&old, 2};
    Light& upgraded = NewLight();
    StoredLight upgradedTarget {&upgraded};
    ReadThroughTree(upgradedTarget, oldSource);
    // Traced from the version 2 values: the cookie size is 2 * 40 = 80, the intensity 2 * 0.5 = 1,
    // and the mask 0x20 gains the upper 16 bits to become 0xFFFF0020.
    EXPECT_FLOAT_EQ(upgraded.GetSharedData().m_CookieSize, 80.0f);
    EXPECT_FLOAT_EQ(upgraded.GetSharedData().m_Intensity, 1.0f);
    EXPECT_EQ(upgraded.GetSharedData().m_CullingMask, (1u << 5) | 0xFFFF0000u);
    for (Light* light : {&written, &read, &old, &upgraded})
        DestroyObjectNow(light);
}

TEST(SharedLightDataTest, ShadowResolutionFallsBackToTheQualityLevel)
{
    SharedLightData data;
    data.m_Shadows.m_Resolution = 2;
    EXPECT_EQ(data.GetLightShadowResolution(), 2);
    // A resolution of -1 defers to the current quality level. Without quality settings the answer
    // is 0, so the expectation covers both situations.
    data.m_Shadows.m_Resolution = -1;
    const QualitySettings* quality = GetQualitySettingsPtr();
    EXPECT_EQ(data.GetLightShadowResolution(), quality != nullptr ? quality->GetCurrent().shadowResolution : 0);
}

TEST(SharedLightDataTest, DefaultsIncludeTheirDerivedValues)
{
    SharedLightData data;
    data.m_SpotAngle = 90.0f;
    data.m_Intensity = 3.0f;
    // Moves the derived values away from the defaults first: at 90 degrees the cotangent is 1 and
    // the inverse cosine about 1.414. SetDefaults must therefore restore them itself, without
    // another precalc.
    data.PrecalcLightData();
    data.m_HasCookie = true;
    data.SetDefaults();
    EXPECT_FLOAT_EQ(data.m_SpotCotangent, 3.7320507f);
    EXPECT_FLOAT_EQ(data.m_SpotInverseCosine, 1.0352762f);
    EXPECT_FALSE(data.m_HasCookie);
    EXPECT_EQ(data.m_LinearColor, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // They are what the precalc makes of the defaults.
    data.PrecalcLightData();
    // The precalc computes these at run time, so they get a tolerance wider than the one used for
    // the values SetDefaults leaves.
    EXPECT_NEAR(data.m_SpotCotangent, 3.7320507f, 1e-5f);
    EXPECT_NEAR(data.m_SpotInverseCosine, 1.0352762f, 1e-6f);
}
