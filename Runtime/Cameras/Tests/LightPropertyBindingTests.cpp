/*
 * Drives light properties through the binding used by animation curves and reads back what reaches
 * the light. SetUp swaps in a recording animation module and registers the binding with it, and
 * TearDown puts the earlier module back. Tests turn an attribute path into a bound curve with
 * Bind, then set or get a float through that curve. The light clamps values, refreshes derived
 * ones and copies data that is shared, so the value read can differ from the value written.
 */
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/LightPropertyBinding.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Tests/RecordingAnimationModule.h"

#include <cmath>

namespace
{
// The binding registered with a stand-in animation module, and lights to drive.
class LightPropertyBindingTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Previous = GetIAnimation();
        SetIAnimation(&m_Animation);
        // A binding may already be registered with the earlier module. It is dropped first, so
        // that the registration below goes to the recording one.
        UnregisterLightPropertyBinding();
        RegisterLightPropertyBinding();
        m_Binding = GetLightPropertyBinding();
    }
    void TearDown() override
    {
        // Unregistering comes before the module is switched back, because the recording module
        // dies with the fixture and must not be left holding the binding.
        UnregisterLightPropertyBinding();
        SetIAnimation(m_Previous);
        RegisterLightPropertyBinding();
        CameraTest::TearDown();
    }
    Light& MakeLight(const char* name)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "Transform", "Light", nullptr);
        m_GameObjects.push_back(gameObject);
        return *static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
    }
    // The curve bound the way the animation module binds it: the attribute offered first, then
    // the light bound; the value type comes back in `type`.
    GenericBoundCurve Bind(Light& light, const char* attribute, bool objectReference = false, int* type = nullptr)
    {
        GenericBinding binding;
        binding.classID = uint16_t(Light::kClassID);
        binding.attribute = LightPropertyBinding::HashAttribute(attribute);
        binding.isPPtrCurve = objectReference;
        GenericBoundCurve bound {nullptr, LightPropertyBinding::kCustomBindingType, m_Binding, &light};
        // BindValue fills in the curve and returns its value type, or -1 when the attribute is
        // refused.
        const int valueType = m_Binding->BindValue(light, binding, bound);
        if (type != nullptr)
            *type = valueType;
        return bound;
    }

    RecordingAnimationModule m_Animation;
    IAnimation* m_Previous = nullptr;
    const LightPropertyBinding* m_Binding = nullptr;
};
} // namespace

TEST_F(LightPropertyBindingTest, TheBindingIsRegisteredOnlyWithAnAnimationModule)
{
    ASSERT_NE(m_Binding, nullptr);
    EXPECT_EQ(m_Animation.registered, m_Binding);
    // The ids are written as plain numbers, so a change to the constants in the code makes this
    // test fail.
    EXPECT_EQ(m_Animation.registeredClassID, 108);
    EXPECT_EQ(m_Animation.registeredType, 25);

    UnregisterLightPropertyBinding();
    SetIAnimation(nullptr);
    // With no module set, registering leaves the binding null. TearDown then unregisters once more
    // with nothing registered, which has to be harmless.
    RegisterLightPropertyBinding();
    EXPECT_EQ(GetLightPropertyBinding(), nullptr);
}

TEST_F(LightPropertyBindingTest, PathsAndValueTypes)
{
    Light& light = MakeLight("typed");
    struct Case
    {
        const char* attribute;
        bool objectReference;
        bool bound;
        int type;
    };
    // Paths must match exactly, case included: "m_Color.r" binds and "m_color.r" does not. Among
    // the bound rows m_DrawHalo has a value type of its own.
    const Case cases[] = {
        {"m_Color.r", false, true, 100002},
        {"m_Color.a", false, true, 100002},
        {"m_DrawHalo", false, true, 100001},
        {"m_Shadows.m_NormalBias", false, true, 100002},
        {"m_SpotAngle", false, true, 100002},
        {"m_Intensity", true, true, -1}, // a reference curve is never the light's
        {"m_Shadows.m_NearPlane", false, false, -1},
        {"m_color.r", false, false, -1},
        {"", false, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        GenericBinding binding;
        binding.attribute = LightPropertyBinding::HashAttribute(c.attribute);
        // A reference curve is refused even for a path that would bind as a float, as in the
        // m_Intensity row.
        EXPECT_EQ(m_Binding->GenerateBinding(c.attribute, c.objectReference, binding), c.bound && !c.objectReference);
        EXPECT_EQ(binding.attribute, LightPropertyBinding::HashAttribute(c.attribute)) << "the hash is kept";
        // It starts at 0, so a -1 must have come from BindValue.
        int type = 0;
        Bind(light, c.attribute, c.objectReference, &type);
        EXPECT_EQ(type, c.type);
    }
    // The hash is the plain CRC-32 of the path.
    EXPECT_EQ(LightPropertyBinding::HashAttribute("123456789"), 0xCBF43926u);
}

TEST_F(LightPropertyBindingTest, WritesGoThroughTheLightsClampsAndDerivedValues)
{
    struct Case
    {
        const char* attribute;
        float written;
        float read;
    };
    // Intensity is held to 0 to 8 and the spot angle to 1 to 179, while range and cookie size stop
    // at 0. Any non-zero halo value counts as on, so 0.25 reads back as 1. The bias of 20 passes
    // unchanged.
    const Case cases[] = {
        {"m_Intensity", 12.0f, 8.0f},
        {"m_Intensity", -1.0f, 0.0f},
        {"m_Range", -3.0f, 0.0f},
        {"m_Range", 25.0f, 25.0f},
        {"m_SpotAngle", 200.0f, 179.0f},
        {"m_SpotAngle", 0.0f, 1.0f},
        {"m_CookieSize", -2.0f, 0.0f},
        {"m_DrawHalo", 0.25f, 1.0f},
        {"m_DrawHalo", 0.0f, 0.0f},
        {"m_Shadows.m_Strength", 0.5f, 0.5f},
        {"m_Shadows.m_Bias", 20.0f, 20.0f},
        {"m_Color.b", 0.25f, 0.25f},
    };
    // One light takes every row in turn and keeps the last value written for each property. The
    // range stays at 25, which the final check of this test relies on.
    Light& light = MakeLight("driven");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.attribute << " = " << c.written);
        const GenericBoundCurve curve = Bind(light, c.attribute);
        m_Binding->SetFloatValue(curve, c.written);
        EXPECT_EQ(m_Binding->GetFloatValue(curve), c.read);
    }

    // Derived values follow: the spot cut-off, the linear colour.
    m_Binding->SetFloatValue(Bind(light, "m_SpotAngle"), 60.0f);
    // The cotangent is that of half the cone: 60 degrees gives cot(30°), about 1.732.
    EXPECT_NEAR(light.GetSharedData().m_SpotCotangent, 1.0f / std::tan(30.0f * 3.1415927f / 180.0f), 1e-5f);
    // The rows above left the intensity at 0. It goes back to 1 so that the green value below is
    // the plain sRGB to linear conversion of 0.5, about 0.214.
    m_Binding->SetFloatValue(Bind(light, "m_Intensity"), 1.0f);
    m_Binding->SetFloatValue(Bind(light, "m_Color.g"), 0.5f);
    EXPECT_NEAR(light.GetSharedData().m_LinearColor.g, 0.214f, 1e-3f);

    // Unknown paths are refused; a curve whose light is gone reads 0 and writes nothing.
    int type = 0;
    Bind(light, "m_Type", false, &type);
    EXPECT_EQ(type, -1);
    GenericBoundCurve orphan = Bind(light, "m_Range");
    orphan.targetObject = nullptr;
    m_Binding->SetFloatValue(orphan, 1.0f);
    EXPECT_EQ(m_Binding->GetFloatValue(orphan), 0.0f);
    EXPECT_EQ(light.GetSharedData().m_Range, 25.0f);
}

TEST_F(LightPropertyBindingTest, AWriteLeavesDataHeldByJobsAlone)
{
    Light& light = MakeLight("shared");
    SharedLightData* held = &light.GetSharedData();
    // The extra reference stands in for a job that still reads the data, so the write below has to
    // go to a copy.
    held->AddRef();
    const float before = held->m_Range;
    m_Binding->SetFloatValue(Bind(light, "m_Range"), before + 5.0f);
    EXPECT_EQ(held->m_Range, before);
    EXPECT_NE(&light.GetSharedData(), held);
    EXPECT_EQ(light.GetSharedData().m_Range, before + 5.0f);
    // The test gives its reference back last, after its final read through held.
    held->Release(held->m_MemoryLabel);
}
