/*
 * Checks the wind that moves trees, from a single TreeWind up to the manager that the player loop
 * drives. A TreeWind is given a target direction and strength, and Advance with an absolute time
 * then eases towards them and fills the output vectors. Wind zones supply those targets:
 * ComputeWindAt sums the zones of one mode at a box, and TreeWindManager passes the sum to the
 * winds flagged by RequestUpdate. Tests of the wind alone use plain TEST, while those that need
 * zones or managers use the fixture.
 */
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/MeshRendering/TreeWind.h"
#include "Runtime/MeshRendering/WindZone.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class TreeWindTest : public MeshRenderingTest
{
protected:
    WindZone& MakeZone(const char* name, int mode, const Vector3f& position, float strength)
    {
        Radir::GameObject& gameObject = MakeGameObject(name);
        gameObject.GetTransform()->SetLocalPosition(position);
        WindZone& zone = Add<WindZone>(gameObject);
        zone.m_Mode = mode;
        zone.m_MainStrength = strength;
        return zone;
    }
};

// A wind at rest at time 0, pointing along +x with the given strength.
TreeWind RestingWind(float strength)
{
    // Gusts are off, so the strength read back later comes from the transitions alone.
    TreeWind wind;
    wind.gustingEnabled = false;
    wind.directionResponseTime = 2.0f;
    wind.strengthResponseTime = 4.0f;
    wind.Advance(true, 0.0);
    if (strength != 0.0f)
    {
        const float response = wind.strengthResponseTime;
        // A transition of no length lets the second advance at time 0 arrive at the strength
        // without moving the clock. The saved response time is put back afterwards, so that the
        // caller's own transitions take 4 s again.
        wind.strengthResponseTime = 0.0f;
        wind.SetDirectionAndStrength(Vector3f(1.0f, 0.0f, 0.0f), strength);
        wind.Advance(true, 0.0);
        wind.strengthResponseTime = response;
    }
    return wind;
}
} // namespace

TEST(TreeWindTests, TransitionsLastLongerForBiggerChanges)
{
    struct Case
    {
        const char* what;
        Vector3f direction;
        float strength;
        float fromStrength;
        double directionTime; // -1: no new transition
        double strengthTime;
    };
    // Durations do not grow in proportion to the change: half of the greatest change already takes
    // three quarters of the response time. A 90 degree turn is half of a reversal, 0.75 x 2 = 1.5
    // s, and a rise of 0.5 takes 0.75 x 4 = 3 s.
    const Case cases[] = {
        {"opposite direction: the full response time", Vector3f(-1.0f, 0.0f, 0.0f), 0.0f, 0.0f, 2.0, -1.0},
        {"90 degrees: three quarters", Vector3f(0.0f, 0.0f, 1.0f), 0.0f, 0.0f, 1.5, -1.0},
        {"same direction: nothing", Vector3f(1.0f, 0.0f, 0.0f), 0.0f, 0.0f, -1.0, -1.0},
        {"strength 0 to 1: the full response time", Vector3f(1.0f, 0.0f, 0.0f), 1.0f, 0.0f, -1.0, 4.0},
        {"strength 0 to 0.5: three quarters", Vector3f(1.0f, 0.0f, 0.0f), 0.5f, 0.0f, -1.0, 3.0},
        {"strength 0.5 to 0.5: nothing", Vector3f(1.0f, 0.0f, 0.0f), 0.5f, 0.5f, -1.0, -1.0},
    };
    for (const Case& c : cases)
    {
        TreeWind wind = RestingWind(c.fromStrength);
        // Moves the clock off 0, so that a transition started now can be told from one left over
        // from the set-up.
        wind.Advance(true, 10.0);
        // Read before the new target is set: where no transition is due, the old end must still
        // stand afterwards.
        const double directionEnd = wind.GetDirectionTransitionEnd();
        const double strengthEnd = wind.GetStrengthTransitionEnd();
        wind.SetDirectionAndStrength(c.direction, c.strength);
        if (c.directionTime < 0.0)
            EXPECT_EQ(wind.GetDirectionTransitionEnd(), directionEnd) << c.what;
        else
        {
            EXPECT_EQ(wind.GetDirectionTransitionStart(), 10.0) << c.what;
            EXPECT_NEAR(wind.GetDirectionTransitionEnd() - 10.0, c.directionTime, 1e-6) << c.what;
        }
        if (c.strengthTime < 0.0)
            EXPECT_EQ(wind.GetStrengthTransitionEnd(), strengthEnd) << c.what;
        else
            EXPECT_NEAR(wind.GetStrengthTransitionEnd() - 10.0, c.strengthTime, 1e-6) << c.what;
    }
}

TEST(TreeWindTests, DirectionAndStrengthEaseToTheirTargets)
{
    TreeWind wind = RestingWind(0.0f);
    wind.SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 1.0f); // 1.5 s turn, 4 s rise
    // Half of the 1.5 s turn: the midpoint of +x and +z is (0.5, 0, 0.5), and at unit length both
    // parts are sqrt(0.5).
    wind.Advance(true, 0.75);
    const Vector3f halfway = wind.GetDirection();
    EXPECT_NEAR(halfway.x, std::sqrt(0.5f), 1e-5f) << "half the turn is the midway direction";
    EXPECT_NEAR(halfway.z, std::sqrt(0.5f), 1e-5f);
    // The turn ended at 1.5 s while the rise is at 2 of 4 s. Smoothstep gives 0.5 x 0.5 x (3 - 2 x
    // 0.5) = 0.5.
    wind.Advance(true, 2.0);
    EXPECT_NEAR(wind.GetStrength(), 0.5f, 1e-6f) << "smoothstep at half time";
    EXPECT_EQ(wind.GetDirection(), Vector3f(0.0f, 0.0f, 1.0f));
    wind.Advance(true, 4.0);
    EXPECT_EQ(wind.GetStrength(), 1.0f);
    EXPECT_EQ(wind.GetOutput(kTreeWindVector), Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(wind.GetEnabledOutput(), 1.0f);

    // A disabled advance writes the outputs of a wind at rest but leaves the eased state alone, so
    // GetStrength and the w of the output vector differ here.
    wind.Advance(false, 5.0);
    EXPECT_EQ(wind.GetOutput(kTreeWindVector), Vector4f(1.0f, 0.0f, 0.0f, 0.0f)) << "at rest";
    EXPECT_EQ(wind.GetOutput(kTreeWindGlobal), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(wind.GetOutput(kTreeWindBranchAnchor), Vector4f());
    EXPECT_EQ(wind.GetEnabledOutput(), 0.0f);
    EXPECT_EQ(wind.GetStrength(), 1.0f) << "disabled advances change nothing else";
}

// A zero response time is a transition of no length: the new strength holds from the next advance
// instead of the old one holding for good.
TEST(TreeWindTests, AZeroResponseTimeReachesTheNewStrengthAtOnce)
{
    TreeWind wind = RestingWind(0.0f);
    wind.strengthResponseTime = 0.0f;
    wind.SetDirectionAndStrength(Vector3f(1.0f, 0.0f, 0.0f), 0.6f);
    wind.Advance(true, 0.1);
    EXPECT_EQ(wind.GetStrength(), 0.6f);
}

TEST(TreeWindTests, CurvesAreSampledByTheEffectiveWind)
{
    float samples[kTreeWindCurveSamples];
    for (int i = 0; i < kTreeWindCurveSamples; ++i)
        samples[i] = float(i * i);
    // Ten samples span 0 to 1, so 0.55 falls at 0.55 x 9 = 4.95: 5% of sample 4 (16) and 95% of
    // sample 5 (25), or 24.55. An input of 1 gives the last sample, 81, and one below 0 is held at
    // the first.
    EXPECT_NEAR(SampleTreeWindCurve(samples, 0.55f), 16.0f * 0.05f + 25.0f * 0.95f, 1e-4f);
    EXPECT_EQ(SampleTreeWindCurve(samples, 1.0f), 81.0f);
    EXPECT_EQ(SampleTreeWindCurve(samples, 0.0f), 0.0f);
    EXPECT_EQ(SampleTreeWindCurve(samples, -0.5f), 0.0f);

    // Phases accumulate dt times the curve value at the effective wind.
    TreeWind wind = RestingWind(0.55f);
    std::copy(std::begin(samples), std::end(samples), wind.parameters.curves[kTreeWindCurveFrondRipple]);
    wind.parameters.frondRipplePeriod = 0.0f;
    wind.Advance(true, 0.5);
    const Vector4f frond = wind.GetOutput(kTreeWindFrondRipple);
    // y is the curve value at strength 0.55, and x the phase gathered from 0 over one step of 0.5
    // s: 0.5 x 24.55 = 12.275.
    EXPECT_NEAR(frond.x, 0.5f * frond.y, 1e-4f);
    EXPECT_NEAR(frond.y, 24.55f, 1e-3f);
    EXPECT_EQ(frond.w, 1.0f) << "a zero period reads as 1";
}

TEST(TreeWindTests, TheGeneratorStartsFromTheSameStateEveryRun)
{
    XorShiftRandom fresh;
    EXPECT_EQ(fresh.x, 0u);
    EXPECT_EQ(fresh.y, 1u);
    EXPECT_EQ(fresh.z, 0x6C078966u);
    EXPECT_EQ(fresh.w, 0x714ACB3Fu);
    // Computed outside the engine from the same four words.
    EXPECT_EQ(NextTreeWindFloat(fresh), 0x1.2b1458p-1f);
    EXPECT_EQ(NextTreeWindFloat(fresh), 0x1.2b0cd8p-1f);
    EXPECT_EQ(NextTreeWindFloat(fresh), 0x1.58e3p-1f);
}

TEST(TreeWindTests, GustsStayWithinWhatTheStrengthLeaves)
{
    TreeWind wind = RestingWind(0.7f);
    wind.gustingEnabled = true;
    wind.parameters.gustFrequency = 200.0f; // a gust starts whenever one may
    // Even the weakest gust asked for, 0.5, is more than the 0.3 that a strength of 0.7 leaves, so
    // the limit has to act.
    wind.parameters.gustStrengthMin = 0.5f;
    wind.parameters.gustStrengthMax = 0.9f;
    wind.parameters.gustDurationMax = 1.0f;
    float highest = 0.0f;
    for (int frame = 1; frame <= 600; ++frame)
    {
        // Times are absolute: 600 frames at 30 per second cover 20 s.
        wind.Advance(true, frame / 30.0);
        highest = std::max(highest, wind.GetGust());
        ASSERT_GE(wind.GetGust(), 0.0f);
        ASSERT_LE(wind.GetGust(), 0.3f + 1e-6f) << "at most 1 - strength";
        ASSERT_LE(wind.GetOutput(kTreeWindVector).w, 1.0f);
    }
    // Without this the bounds in the loop would also hold for a wind that never gusted.
    EXPECT_GT(highest, 0.2f) << "gusts did blow";
}

TEST_F(TreeWindTest, ZonesOfAModeSumAtAQuery)
{
    const AABB origin(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ComputeWindAt(origin, WindZone::kDirectional), Vector3f());

    WindZone& east = MakeZone("East", WindZone::kDirectional, Vector3f(50.0f, 0.0f, 0.0f), 2.0f);
    // A quarter turn about y takes the forward axis from +z to +x. The scale of 3 and the position
    // 50 units away must not show in the result: an axis left scaled would give 6 instead of 2.
    east.GetGameObject().GetTransform()->SetLocalRotation(
        AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    east.GetGameObject().GetTransform()->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    WindZone& blast = MakeZone("Blast", WindZone::kSpherical, Vector3f(0.0f, 0.0f, -2.0f), 5.0f);
    blast.m_Radius = 4.0f;
    EXPECT_EQ(GetWindZoneList().size(), 2u);

    const Vector3f directional = ComputeWindAt(origin, WindZone::kDirectional);
    EXPECT_NEAR(directional.x, 2.0f, 1e-5f) << "along the forward axis, normalised, wherever the zone is";
    EXPECT_NEAR(directional.z, 0.0f, 1e-5f);
    // The query's centre raised by a quarter of its height (4): (0, 1, 2) from the zone.
    const AABB tree(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 1.0f));
    const Vector3f spherical = ComputeWindAt(tree, WindZone::kSpherical);
    // The direction (0, 1, 2) / sqrt(5) times the strength 5. The distance of about 2.24 within a
    // radius of 4 does not weaken it.
    EXPECT_NEAR(spherical.y, 5.0f / std::sqrt(5.0f), 1e-5f);
    EXPECT_NEAR(spherical.z, 10.0f / std::sqrt(5.0f), 1e-5f);
    // The box centre is exactly 4 from the zone, and the point raised by a quarter of the height
    // sqrt(17), about 4.12; by either measure it is not inside the radius.
    const AABB far(Vector3f(0.0f, 0.0f, 2.0f), Vector3f(1.0f, 2.0f, 1.0f));
    EXPECT_EQ(ComputeWindAt(far, WindZone::kSpherical), Vector3f()) << "at the radius: outside";

    blast.SetEnabled(false);
    EXPECT_EQ(GetWindZoneList().size(), 1u) << "a disabled zone leaves the list";
}

TEST_F(TreeWindTest, TheManagerAdvancesFlaggedWindsFromTheZones)
{
    TreeWindManager manager;
    TreeWind asset = RestingWind(0.0f);
    // With no response times, one advance is enough to reach whatever the zones give.
    asset.strengthResponseTime = 0.0f;
    asset.directionResponseTime = 0.0f;
    manager.AddAssetWind(asset);
    // Turns the wind away from its starting +x, so that the check below can see the direction
    // being kept when there are no zones.
    asset.SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 0.0f);
    asset.Advance(true, 0.0);

    manager.RequestUpdate(asset);
    manager.Advance(1.0);
    EXPECT_EQ(asset.GetStrength(), 0.0f) << "no zones: no wind";
    EXPECT_EQ(asset.GetDirection(), Vector3f(0.0f, 0.0f, 1.0f)) << "and the direction stays";

    MakeZone("Breeze", WindZone::kDirectional, Vector3f(), 0.5f);
    // The request was used up by the advance before, so the new zone has no effect yet. The time
    // still moves on, and the next flagged advance will not see a step of two seconds.
    manager.Advance(2.0);
    EXPECT_EQ(asset.GetStrength(), 0.0f) << "unflagged winds only keep the time";
    EXPECT_EQ(asset.GetLastTime(), 2.0);
    manager.RequestUpdate(asset);
    manager.Advance(3.0);
    EXPECT_EQ(asset.GetStrength(), 0.5f);

    // A local wind adds the spherical zones around its own bounds.
    WindZone& gust = MakeZone("Gust", WindZone::kSpherical, Vector3f(-1.0f, 0.0f, 1.0f), 0.5f);
    gust.m_Radius = 3.0f;
    TreeWind* local = manager.AddLocalWind(asset, AABB(Vector3f(0.0f, 0.0f, 1.0f), Vector3f()));
    ASSERT_NE(local, nullptr);
    manager.RequestUpdate(*local);
    manager.Advance(4.0);
    // The box centre is 1 unit along +x from the gust, inside its radius of 3, which adds (0.5, 0,
    // 0) to the breeze's (0, 0, 0.5). The sum has length sqrt(0.5) and points halfway between +x
    // and +z.
    EXPECT_NEAR(local->GetStrength(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(local->GetDirection().x, std::sqrt(0.5f), 1e-5f);
    manager.RemoveLocalWind(local);
}

TEST_F(TreeWindTest, ThePlayerLoopHookAdvancesTheEngineManager)
{
    TreeWindManager* manager = GetTreeWindManagerPtr();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(GetPlayerLoopHooks().WindUpdate, nullptr);
    auto* time = static_cast<TimeManager*>(
        Object::CreateByClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    time->SetTimeScale(1.0f);
    time->SetCaptureFramerate(4);
    time->Update();
    // The hook takes its time from this slot, so the manager has to be in place before WindUpdate
    // is called.
    SetGameManager(kTimeManagerSlot, time);
    GetPlayerLoopHooks().WindUpdate();
    EXPECT_EQ(manager->GetLastAdvance(), time->GetCurTime());
    // Emptied before the object is destroyed, or the table would keep a pointer to freed memory.
    SetGameManager(kTimeManagerSlot, nullptr);
    DestroyObjectNow(time);
    EXPECT_NE(GetTreeWindFullLayoutKey(), 0);
    EXPECT_NE(GetTreeWindReducedLayoutKey(), 0);
    EXPECT_NE(GetTreeWindFullLayoutKey(), GetTreeWindReducedLayoutKey());
}
