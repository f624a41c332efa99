/*
 * Lights are issued to a real kit manager and checked by the bytes that reach it. The fixture puts
 * fresh lightmap settings into their manager slot and builds a runtime manager on top; a test then
 * makes a light, issues it under an id, and reads the stored payload back at fixed byte offsets.
 * Reading goes through a flush, so a command has been processed before its bytes are looked at.
 * The last test leaves issuing to the manager's own update, where a light's id is its hash.
 */
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/GIChangeHashes.h"
#include "Runtime/GlobalIllumination/GILightCommands.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Texturing/BuiltinTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
class GILightCommandsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Settings = static_cast<LightmapSettings*>(
            Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_PreviousSettings = GetGameManagerPtr(kLightmapSettingsSlot);
        SetGameManager(kLightmapSettingsSlot, m_Settings);
        m_Manager = std::make_unique<EnlightenRuntimeManager>();
        m_Manager->SyncGIData(CoreString());
    }
    // The manager goes first, while the settings it works with are still in the slot. The slot
    // gets its earlier occupant back before the settings are destroyed, so it never points at a
    // dead object.
    void TearDown() override
    {
        m_Manager.reset();
        SetGameManager(kLightmapSettingsSlot, m_PreviousSettings);
        DestroyObjectNow(m_Settings);
        CameraTest::TearDown();
    }

    // The object is also listed in m_GameObjects, so a test that destroys its light itself has to
    // clear that list.
    Light& MakeLight(int type)
    {
        Radir::GameObject* gameObject = CreateGameObject("light", "Transform", "Light", nullptr);
        m_GameObjects.push_back(gameObject);
        Light& light = *static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
        light.GetWritableData().m_Type = type;
        light.GetWritableData().m_Lightmapping = 4;
        return light;
    }
    HLRTManager& Kit() { return *m_Manager->GetUpdateManager(); }
    // Waits for the kit before reading. An empty result means the kit holds no light under this
    // id.
    std::vector<uint8_t> Sent(const Hash128& id)
    {
        Kit().FlushAndWait();
        return Kit().GetLightPayload(Geo::GeoGuid {id.u64[0], id.u64[1]});
    }
    // Copies the bytes out because an offset need not be aligned for T. Nothing checks the range,
    // so the tests assert the payload size first.
    template<class T> static T At(const std::vector<uint8_t>& payload, size_t offset)
    {
        T value {};
        std::memcpy(&value, payload.data() + offset, sizeof(T));
        return value;
    }

    LightmapSettings* m_Settings = nullptr;
    GameManager* m_PreviousSettings = nullptr;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
};

// The value sits in the second word, so it is found 8 bytes after the start of the id in a
// payload: an id at 96 shows its value at 104.
Hash128 LightId(uint64_t value)
{
    Hash128 id;
    id.u64[1] = value;
    return id;
}
} // namespace

TEST_F(GILightCommandsTest, SpotlightPayloadCarriesPositionDirectionAnglesAndTheFalloffTable)
{
    Light& spot = MakeLight(kLightSpot);
    spot.GetWritableData().m_SpotAngle = 90.0f;
    spot.GetWritableData().m_Range = 7.0f;
    spot.GetGameObjectPtr()->GetTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    spot.OnTransformChanged();
    ASSERT_TRUE(IssueLightUpdate(LightId(5), spot, &Kit(), m_Manager->GetLightFalloffTable()));
    const std::vector<uint8_t> payload = Sent(LightId(5));
    // The last read below takes 4 bytes at 120, which ends exactly at 124.
    ASSERT_EQ(payload.size(), 124u);
    EXPECT_EQ(At<int32_t>(payload, 0), 0) << "spot kind";
    EXPECT_EQ(At<float>(payload, 16), 1.0f);
    EXPECT_EQ(At<float>(payload, 24), 3.0f);
    EXPECT_EQ(At<float>(payload, 28), 1.0f) << "position w";
    EXPECT_EQ(At<float>(payload, 40), 1.0f) << "no rotation points along +Z";
    EXPECT_EQ(At<float>(payload, 68), 7.0f);
    EXPECT_FLOAT_EQ(At<float>(payload, 72), std::numbers::pi_v<float> / 2);
    // Half of 90 degrees has tangent 1, so the second angle is 2 * atan(0.71875 * 1) = 2 * 0.6232
    // = 1.2464 radians, narrower than the pi / 2 stored before it.
    EXPECT_NEAR(At<float>(payload, 76), 2.0 * std::atan(0.71875), 1e-6);
    EXPECT_NEAR(At<float>(payload, 76), 1.2464f, 1e-4f);
    EXPECT_EQ(At<const void*>(payload, 80), m_Manager->GetLightFalloffTable());
    EXPECT_EQ(At<uint64_t>(payload, 104), 5u) << "the id at 96";
    EXPECT_EQ(At<uint8_t>(payload, 112), 0);
    EXPECT_EQ(At<uint8_t>(payload, 113), 1);
    EXPECT_EQ(At<int32_t>(payload, 120), 1);
}

TEST_F(GILightCommandsTest, PointAndDirectionalPayloadsAndTheColourScale)
{
    Light& point = MakeLight(kLightPoint);
    point.GetWritableData().m_Range = 4.0f;
    point.SetIntensity(2.0f);
    ASSERT_TRUE(IssueLightUpdate(LightId(1), point, &Kit(), m_Manager->GetLightFalloffTable()));
    std::vector<uint8_t> payload = Sent(LightId(1));
    ASSERT_EQ(payload.size(), 92u);
    EXPECT_EQ(At<int32_t>(payload, 0), 1);
    EXPECT_NEAR(At<float>(payload, 32), 4.595f, 1e-3f) << "white at intensity 2: 2^2.2";
    EXPECT_EQ(At<float>(payload, 44), 2.0f) << "alpha only scaled";
    EXPECT_EQ(At<float>(payload, 52), 4.0f);
    EXPECT_EQ(At<const void*>(payload, 56), m_Manager->GetLightFalloffTable());
    EXPECT_EQ(At<uint64_t>(payload, 72), 1u);
    EXPECT_EQ(At<uint8_t>(payload, 80), 0);

    Light& sun = MakeLight(kLightDirectional);
    ASSERT_TRUE(IssueLightUpdate(LightId(2), sun, &Kit(), nullptr));
    payload = Sent(LightId(2));
    ASSERT_EQ(payload.size(), 92u);
    EXPECT_EQ(At<int32_t>(payload, 0), 2);
    // At intensity 1 a power changes nothing; the point light at intensity 2 is what shows the
    // colour curve.
    EXPECT_EQ(At<float>(payload, 32), 1.0f) << "white at intensity 1 stays 1";
    EXPECT_EQ(At<float>(payload, 48), -1.0f);
    EXPECT_EQ(At<uint8_t>(payload, 80), 1);
    EXPECT_EQ(GetLightGIDirection(point), Vector4f(0, 0, 0, 0));

    // The high intensity makes sure that it is the bounce that stops the light.
    sun.SetBounceIntensity(0.0f);
    sun.SetIntensity(8.0f);
    EXPECT_FALSE(IssueLightUpdate(LightId(3), sun, &Kit(), nullptr)) << "bounce 0 sends nothing";
    Light& area = MakeLight(3);
    EXPECT_FALSE(IssueLightUpdate(LightId(4), area, &Kit(), nullptr));
    EXPECT_FALSE(IssueLightUpdate(LightId(6), point, nullptr, nullptr));
    Kit().FlushAndWait();
    // The refused calls used new ids, so one that slipped through would raise the count above the
    // point light and the sun.
    EXPECT_EQ(Kit().GetLightCount(), 2u);
}

TEST_F(GILightCommandsTest, FalloffTableSamplesTheAttenuationAtFixedDistances)
{
    const Enlighten::LightFalloffTable* table = m_Manager->GetLightFalloffTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(m_Manager->GetLightFalloffTable(), table) << "made once";
    EXPECT_EQ(table->words[0], 0.0f);
    EXPECT_EQ(table->words[1], 0.0f);
    // The attenuation takes a squared distance: word 8 is for 0.25 and so passes 0.0625.
    EXPECT_EQ(table->words[2], LightAttenuation(0.68138516f * 0.68138516f));
    EXPECT_EQ(table->words[8], LightAttenuation(0.25f * 0.25f));
    EXPECT_EQ(table->words[14], LightAttenuation(0.071428575f * 0.071428575f));
    EXPECT_EQ(table->words[15], Enlighten::LightFalloffTable().words[15]) << "the kit's default";
}

TEST_F(GILightCommandsTest, AChangedLightLeavesUnderItsOldHashAndADestroyedOneLeaves)
{
    Light& light = MakeLight(kLightPoint);
    m_Manager->Update();
    const Hash128 before = ComputeLightHash(light);
    EXPECT_FALSE(Sent(before).empty());

    light.SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    // The hash covers the colour, so a change reaches the kit as a removal under the old id and an
    // addition under the new one.
    const Hash128 after = ComputeLightHash(light);
    ASSERT_NE(before, after);
    m_Manager->Update();
    EXPECT_TRUE(Sent(before).empty());
    EXPECT_FALSE(Sent(after).empty());
    EXPECT_EQ(Kit().GetLightCount(), 1u);

    DestroyObjectWithChecks(light.GetGameObjectPtr(), true);
    // The list still holds the destroyed object; clearing it keeps later cleanup from touching it.
    m_GameObjects.clear();
    m_Manager->Update();
    EXPECT_TRUE(Sent(after).empty());
    EXPECT_EQ(Kit().GetLightCount(), 0u);
    EXPECT_EQ(m_Manager->GetLightSet().size(), 0u);
}
