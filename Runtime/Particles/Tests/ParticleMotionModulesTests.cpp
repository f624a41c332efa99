/*
 * Checks how the motion modules change velocity, position and spin, each against values worked out
 * by hand. Most tests call a module directly on a few rows laid out by MotionRows, with the
 * fixture's parameters and run state standing in for a system; the last one runs whole steps to
 * check the modules' order. Forces accumulate in the velocity, while velocity over lifetime and
 * inherited velocity go into the animated velocity. Parameters and the emitter's turn persist
 * within a test, so later parts of a test see what earlier parts set.
 */
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float kHalfPi = 1.5707964f;

// n particles at rest at the origin, of start lifetime 2 and age ageP percent, seeds 100, 101, ...
void MotionRows(ParticleStore& store, size_t n, float agePercent = 50.0f)
{
    // Shrinking to nothing first drops the old rows, so that no velocity or position from a
    // previous case survives into the new ones.
    store.Resize(0);
    store.Resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        store.agePercent[i] = agePercent;
        // Inverse of lifetime 2. At the default 50 percent a row's age is 1 s, which keeps the
        // expected values easy to follow.
        store.inverseStartLifetime[i] = 0.5f;
        // Fixed seeds that differ from row to row: random choices vary between rows but repeat on
        // each run.
        store.randomSeed[i] = uint32_t(100 + i);
    }
}

// A run state whose emitter is turned about an axis.
void TurnEmitter(ParticleSystemRunState& state, const Vector3f& axis, float radians)
{
    state.localToWorld.SetTR(Vector3f(0.0f, 0.0f, 0.0f), AxisAngleToQuaternion(axis, radians));
    // The two matrices must stay a pair, because modules turn vectors both ways.
    InvertMatrixAffine(state.localToWorld, state.worldToLocal);
}

MinMaxCurve TwoConstants(float low, float high, bool optimized)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveTwoConstants;
    const Keyframe lowKeys[2] = {Keyframe(0.0f, low), Keyframe(1.0f, low)};
    const Keyframe highKeys[2] = {Keyframe(0.0f, high), Keyframe(1.0f, high)};
    // Each constant is written as a flat curve of two keys, so the key-frame and the polynomial
    // form describe the same value.
    curve.minCurve.Assign(lowKeys, lowKeys + 2);
    curve.maxCurve.Assign(highKeys, highKeys + 2);
    // The fast form is built only when asked for, and the flag is set only if building succeeded.
    curve.isOptimized = optimized && curve.BuildOptimized();
    return curve;
}

MinMaxCurve Optimized(MinMaxCurve curve)
{
    // Works on its own copy; the argument changes only if the caller assigns the result back.
    curve.isOptimized = curve.BuildOptimized();
    return curve;
}

void ExpectVector(const Vector3f& got, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(got.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-4f) << what;
}

// The framework makes a new fixture for each test, so changed parameters and a turned emitter do
// not reach the next test.
class ParticleMotionModulesTests : public testing::Test
{
protected:
    ParticleSystemParameters parameters;
    ParticleSystemRunState state;
    ParticleStore store;
};
} // namespace

TEST_F(ParticleMotionModulesTests, AnalyticForceIsTheKinematicIntegralInBothForms)
{
    const Vector3f g(1.0f, -9.81f, 3.0f);
    for (bool optimized : {false, true})
    {
        ForceModule force;
        force.x = MinMaxCurve(g.x);
        force.y = MinMaxCurve(g.y);
        force.z = MinMaxCurve(g.z);
        if (optimized)
        {
            force.x = Optimized(force.x);
            force.y = Optimized(force.y);
            force.z = Optimized(force.z);
        }
        MotionRows(store, 1);
        // Replaces stepping: velocity and position follow from the row's age alone, through the
        // first and second integral of the force.
        force.IntegrateAnalytic(parameters, state, store);
        // Start lifetime 2 at half its life: t = 1.
        ExpectVector(store.velocity[0], g * (2.0f * 0.5f), optimized ? "polynomial velocity" : "segmented velocity");
        // Lifetime squared, 4, times half the squared age fraction, 0.125, is t * t / 2 = 0.5. For
        // y this gives -4.905.
        ExpectVector(store.position[0], g * (4.0f * 0.125f), optimized ? "polynomial position" : "segmented position");
    }

    // Local axes on a world-space system turned 180 degrees about x: a push down becomes up.
    ForceModule down;
    down.x = MinMaxCurve(0.0f);
    down.y = MinMaxCurve(-1.0f);
    down.z = MinMaxCurve(0.0f);
    // In world space the rows are not carried by the transform, so a force along local axes has to
    // be turned by the emitter's rotation.
    parameters.moveWithTransform = false;
    TurnEmitter(state, Vector3f(1.0f, 0.0f, 0.0f), 2.0f * kHalfPi);
    MotionRows(store, 1);
    // Force 1 for 0.5 s changes the velocity by 0.5, and the half turn about x flips its sign.
    down.Update(parameters, state, store, 0, 1, 0.5f);
    ExpectVector(store.velocity[0], Vector3f(0.0f, 0.5f, 0.0f), "toward world +y");
}

// Whether rows are blended depends on all three axes together. One axis that is not random, or one
// without a fast form, moves the whole range to a branch that uses the maximum curve.
TEST_F(ParticleMotionModulesTests, ForceBranchesAreChosenOncePerRange)
{
    struct Case
    {
        const char* name;
        bool optimized;
        bool xOnlyRandom;
        bool sameForAllRows;
        float expectedX; // when the same for all rows
    };
    const Case cases[] = {
        // All TwoConstants with fast forms: each row its own blend between 1 and 3.
        {"optimized random", true, false, false, 0.0f},
        // Only x random, all fast: the max form, no blend.
        {"optimized, not all random", true, true, true, 3.0f},
        // Without fast forms the key-frame branch reads TwoConstants as its max curve.
        {"key frames", false, false, true, 3.0f},
    };
    for (const Case& c : cases)
    {
        ForceModule force;
        force.x = TwoConstants(1.0f, 3.0f, c.optimized);
        force.y = c.xOnlyRandom ? Optimized(MinMaxCurve(1.0f)) : TwoConstants(1.0f, 3.0f, c.optimized);
        force.z = c.xOnlyRandom ? Optimized(MinMaxCurve(1.0f)) : TwoConstants(1.0f, 3.0f, c.optimized);
        // A curve state on y and z is enough to leave the blended branch, although x still holds
        // two constants.
        if (c.xOnlyRandom)
        {
            force.y.minMaxState = kMinMaxCurveCurve;
            force.z.minMaxState = kMinMaxCurveCurve;
        }
        MotionRows(store, 8);
        // A step of 1 s makes the gained velocity equal to the force, so the limits 1 and 3 can be
        // checked directly.
        force.Update(parameters, state, store, 0, 8, 1.0f);
        bool allSame = true;
        for (size_t i = 0; i < 8; ++i)
        {
            EXPECT_GE(store.velocity[i].x, 1.0f) << c.name;
            EXPECT_LE(store.velocity[i].x, 3.0f) << c.name;
            allSame = allSame && store.velocity[i].x == store.velocity[0].x;
        }
        EXPECT_EQ(allSame, c.sameForAllRows) << c.name;
        if (c.sameForAllRows)
        {
            EXPECT_FLOAT_EQ(store.velocity[0].x, c.expectedX) << c.name;
        }
        // The per-row choice is kept between steps.
        const Vector3f first = store.velocity[3];
        // The blend belongs to the row and not to the step: a second equal push must exactly
        // double the velocity of row 3.
        force.Update(parameters, state, store, 0, 8, 1.0f);
        ExpectVector(store.velocity[3], first * 2.0f, c.name);
    }
}

TEST_F(ParticleMotionModulesTests, ForcesRandomizedPerFrameDrawFromTheModulesOwnSeedZeroGenerator)
{
    ForceModule a;
    a.x = a.y = a.z = TwoConstants(1.0f, 3.0f, true);
    a.randomizePerFrame = true;
    // Copied before the first draw, so both modules start from the same generator state.
    ForceModule b = a;
    MotionRows(store, 2);
    ParticleStore other;
    MotionRows(other, 2);
    other.randomSeed[0] = 987654u; // a different system seed changes nothing
    other.randomSeed[1] = 123u;
    a.Update(parameters, state, store, 0, 2, 1.0f);
    b.Update(parameters, state, other, 0, 2, 1.0f);
    EXPECT_EQ(store.velocity[0], other.velocity[0]);
    EXPECT_EQ(store.velocity[1], other.velocity[1]);
    const Vector3f firstStep = store.velocity[0];
    a.Update(parameters, state, store, 0, 2, 1.0f);
    // The second step's gain is compared with the first. Equal gains would mean that the choice
    // was kept for the particle's life.
    EXPECT_NE(store.velocity[0] - firstStep, firstStep) << "a fresh draw every step";
    // Three draws per row per step from the seed-0 state.
    XorShiftRandom expected;
    // 3 axes * 2 rows * 2 steps = 12 draws. The next numbers agree only if the module drew exactly
    // as many.
    for (int draw = 0; draw < 12; ++draw)
        expected.NextFloat();
    EXPECT_EQ(a.random.Next(), expected.Next());
}

TEST_F(ParticleMotionModulesTests, ForceBoundsAreTheDoubleIntegralRangeOverTheLifetime)
{
    ForceModule force;
    force.x = MinMaxCurve(0.0f);
    force.y = MinMaxCurve(2.0f);
    force.z = MinMaxCurve(-1.0f);
    Vector3f low, high;
    // Displacement under a constant force is force * t * t / 2: 2 * 9 / 2 = 9 in y and -1 * 9 / 2
    // = -4.5 in z. The start point 0 always stays in the range.
    force.GetBounds(3.0f, Matrix4x4f::identity, low, high);
    EXPECT_EQ(low.y, 0.0f);
    EXPECT_NEAR(high.y, 9.0f, 1e-4f);
    EXPECT_NEAR(low.z, -4.5f, 1e-4f);
    EXPECT_EQ(high.z, 0.0f);

    // World axes are turned into the system's: world y is the emitter's -x after +90 degrees about z.
    force.inWorldSpace = true;
    TurnEmitter(state, Vector3f(0.0f, 0.0f, 1.0f), kHalfPi);
    // The matrix passed in turns world axes into the system's, so the push of 2 along world y
    // appears in the range of local x, 0 to 9, and local y stays empty.
    force.GetBounds(3.0f, state.worldToLocal, low, high);
    EXPECT_NEAR(low.x, 0.0f, 1e-4f);
    EXPECT_NEAR(high.x, 9.0f, 1e-4f);
    EXPECT_NEAR(high.y, 0.0f, 1e-4f);
}

// The limit applies to velocity plus animated velocity, but only the velocity is written. The
// animated part is subtracted again afterwards, so the sum meets the limit.
TEST_F(ParticleMotionModulesTests, ClampLimitsTheTotalVelocityByMagnitudeOrPerAxis)
{
    struct Case
    {
        const char* name;
        bool separateAxis;
        float dampen;
        float dt;
        int steps;
        Vector3f velocity;
        Vector3f animated;
        Vector3f expected;
    };
    // Speed 10 exceeds the limit 5 by 5. Half of the excess remains after 1/30 s, which gives 7.5.
    const float half = 0.5f * (10.0f + 5.0f);
    const Case cases[] = {
        {"magnitude, hard: total (6, 8, 0)", false, 1.0f, 0.02f, 1, Vector3f(5, 8, 0), Vector3f(1, 0, 0), Vector3f(2, 4, 0)},
        {"per axis keeps signs", true, 1.0f, 0.02f, 1, Vector3f(-10, 2, 0), Vector3f(), Vector3f(-3, 2, 0)},
        {"dampen 0.5 at 1/30 halves the excess", false, 0.5f, 1.0f / 30.0f, 1, Vector3f(0, 10, 0), Vector3f(),
            Vector3f(0, half, 0)},
        {"two steps of 1/60 remove the same", false, 0.5f, 1.0f / 60.0f, 2, Vector3f(0, 10, 0), Vector3f(),
            Vector3f(0, half, 0)},
        {"dampen 0 removes nothing", false, 0.0f, 0.5f, 1, Vector3f(0, 10, 0), Vector3f(), Vector3f(0, 10, 0)},
        {"at rest", false, 1.0f, 0.02f, 1, Vector3f(), Vector3f(0, 0, 1e-6f), Vector3f(0, 0, -1e-6f)},
    };
    for (const Case& c : cases)
    {
        ClampVelocityModule clamp;
        clamp.separateAxis = c.separateAxis;
        clamp.dampen = c.dampen;
        clamp.magnitude = MinMaxCurve(5.0f);
        // Both kinds of limit are set in every case, 5 for the magnitude and 3 per axis;
        // separateAxis decides which one counts.
        clamp.x = clamp.y = clamp.z = MinMaxCurve(3.0f);
        MotionRows(store, 1);
        store.velocity[0] = c.velocity;
        store.animatedVelocity[0] = c.animated;
        // Damping is scaled by the step length. Two steps of 1/60 each keep the square root of 0.5
        // of the excess, about 0.707, and together one half, the same as a single step of 1/30.
        for (int step = 0; step < c.steps; ++step)
            clamp.Update(parameters, state, store, 0, 1, c.dt);
        // In the first case (6, 8, 0) of length 10 shrinks to (3, 4, 0), and taking off the
        // animated (1, 0, 0) leaves (2, 4, 0). The case at rest mainly requires a finite result,
        // since a NaN would fail the comparison.
        ExpectVector(store.velocity[0], c.expected, c.name);
    }

    // A local per-axis limit on a world-space system turned +90 degrees about y: the emitter's x
    // axis is world -z.
    ClampVelocityModule local;
    local.separateAxis = true;
    local.x = MinMaxCurve(3.0f);
    // 100 is far above the test speeds, so only the emitter's x limit can act.
    local.y = local.z = MinMaxCurve(100.0f);
    parameters.moveWithTransform = false;
    TurnEmitter(state, Vector3f(0.0f, 1.0f, 0.0f), kHalfPi);
    MotionRows(store, 2);
    store.velocity[0] = Vector3f(0.0f, 0.0f, -10.0f);
    store.velocity[1] = Vector3f(10.0f, 0.0f, 0.0f);
    local.Update(parameters, state, store, 0, 2, 0.02f);
    ExpectVector(store.velocity[0], Vector3f(0.0f, 0.0f, -3.0f), "along the emitter's x");
    // The emitter's z axis is world x after the turn, so this row falls under the limit of 100 and
    // keeps its speed.
    ExpectVector(store.velocity[1], Vector3f(10.0f, 0.0f, 0.0f), "along the emitter's z");
}

TEST_F(ParticleMotionModulesTests, InheritedVelocityByModeAndSpace)
{
    struct Case
    {
        const char* name;
        bool local;
        int mode;
        bool curve;
        Vector3f expected;
    };
    const Case cases[] = {
        {"current, every step", false, 1, false, Vector3f(0, 0, 10)},
        {"local systems inherit nothing", true, 1, false, Vector3f()},
        {"birth mode with a constant: only at spawning", false, 0, false, Vector3f()},
        {"birth mode with a curve: the velocity at birth", false, 0, true, Vector3f(2, 0, 0)},
    };
    for (const Case& c : cases)
    {
        InheritVelocityModule inherit;
        inherit.m_Mode = c.mode;
        if (c.curve)
            inherit.m_Curve.minMaxState = kMinMaxCurveCurve;
        parameters.moveWithTransform = c.local;
        // The emitter's velocity now and the one recorded at birth lie on different axes, so the
        // result shows which of them was read.
        state.emitterVelocity = Vector3f(0.0f, 0.0f, 10.0f);
        MotionRows(store, 1);
        // The per-row emitter velocities must be switched on before they are written.
        store.EnableEmitterVelocity();
        store.emitterVelocity[0] = Vector3f(2.0f, 0.0f, 0.0f);
        inherit.Update(parameters, state, store, 0, 1);
        ExpectVector(store.animatedVelocity[0], c.expected, c.name);
    }
}

TEST_F(ParticleMotionModulesTests, VelocityOverLifetimeAddsAnimatedVelocityAndHasAClosedForm)
{
    VelocityModule velocity;
    velocity.x = MinMaxCurve(0.0f);
    velocity.y = MinMaxCurve(0.0f);
    velocity.z = MinMaxCurve(2.0f);
    // Local curves on a world-space system turned 90 degrees about y.
    parameters.moveWithTransform = false;
    // The quarter turn takes local z to world x, so the curve's 2 on z is expected on x.
    TurnEmitter(state, Vector3f(0.0f, 1.0f, 0.0f), kHalfPi);
    MotionRows(store, 1);
    velocity.Update(parameters, state, store, 0, 1);
    ExpectVector(store.animatedVelocity[0], Vector3f(2.0f, 0.0f, 0.0f), "turned into world space");

    // x from -1 to 1 per particle, fixed for its life.
    velocity.x = TwoConstants(-1.0f, 1.0f, false);
    // Back in local space no turn applies, and x alone shows each row's choice.
    parameters.moveWithTransform = true;
    MotionRows(store, 8);
    velocity.Update(parameters, state, store, 0, 8);
    // Update adds to the animated velocity and does not replace it. After two calls the sum may
    // reach 2 in size, and whoever runs the steps has to zero it in between.
    velocity.Update(parameters, state, store, 0, 8);
    bool differ = false;
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_LE(std::fabs(store.animatedVelocity[i].x), 2.0f);
        differ = differ || store.animatedVelocity[i].x != store.animatedVelocity[0].x;
    }
    EXPECT_TRUE(differ);

    // Closed form: z 3 for a particle of lifetime 2 at half age moves it by 3.
    velocity.x = MinMaxCurve(0.0f);
    velocity.z = MinMaxCurve(3.0f);
    for (bool optimized : {false, true})
    {
        if (optimized)
        {
            velocity.x = Optimized(velocity.x);
            velocity.y = Optimized(velocity.y);
            velocity.z = Optimized(velocity.z);
        }
        MotionRows(store, 1);
        // At age 1 s a constant 3 gives displacement 3 and velocity 3, and both curve forms must
        // agree on it.
        velocity.ApplyClosedForm(parameters, state, store);
        ExpectVector(store.position[0], Vector3f(0.0f, 0.0f, 3.0f), "displacement");
        ExpectVector(store.animatedVelocity[0], Vector3f(0.0f, 0.0f, 3.0f), "velocity");
    }
}

TEST_F(ParticleMotionModulesTests, WindZonesPushAlongTheirAxisOrTowardTheirCentre)
{
    ExternalForcesModule wind;
    wind.multiplier = 0.5f;
    MotionRows(store, 3);
    store.position[1] = Vector3f(1.0f, 0.0f, 0.0f);
    store.position[2] = Vector3f(0.0f, 0.0f, 1.5f);
    // Set by hand because the module tests zones against the system's box, and no bounds are
    // computed in this test.
    state.boundsMin = Vector3f(-2.0f, -2.0f, -2.0f);
    state.boundsMax = Vector3f(2.0f, 2.0f, 2.0f);
    wind.Update(parameters, state, store, 0, 3, 0.1f);
    EXPECT_EQ(store.velocity[0], Vector3f()) << "no zones, no push";

    WindZoneRecord directional;
    // The length of the direction counts: 2 * strength 3 * multiplier 0.5 * 0.1 s = 0.3.
    directional.direction = Vector3f(0.0f, 0.0f, 2.0f); // not normalized
    directional.strength = 3.0f;
    WindZoneRecord spherical;
    spherical.mode = WindZoneRecord::kSpherical;
    spherical.radius = 2.0f;
    spherical.strength = 4.0f;
    // Radius 2 around x = 10 begins at 8, well outside the box that ends at 2.
    WindZoneRecord far = spherical;
    far.position = Vector3f(10.0f, 0.0f, 0.0f);
    state.windZones.push_back(directional);
    state.windZones.push_back(spherical);
    state.windZones.push_back(far); // misses the bounds: skipped
    // Row 0 sits exactly at the spherical zone's centre, where there is no direction to push in,
    // and must come out with the directional share only.
    wind.Update(parameters, state, store, 0, 3, 0.1f);
    ExpectVector(store.velocity[0], Vector3f(0.0f, 0.0f, 0.3f), "at the centre only the directional push");
    // 1 from the centre of radius 2: (1 - 0.25) of 4 * 0.5, toward the centre.
    ExpectVector(store.velocity[1], Vector3f(-0.15f, 0.0f, 0.3f), "pulled in");
    // At distance 1.5 of radius 2 the squared ratio is 0.5625. The pull is 2 * 0.4375 * 0.1 =
    // 0.0875 against the directional 0.3, leaving 0.2125.
    ExpectVector(store.velocity[2], Vector3f(0.0f, 0.0f, 0.3f - 2.0f * (1.0f - 0.5625f) * 0.1f), "pulled back");
    ExternalForcesModule::FreeWindZones(state);
    EXPECT_TRUE(state.windZones.empty());

    // The pulse: three cosines averaged at T = 0 give the full magnitude.
    EXPECT_FLOAT_EQ(ExternalForcesModule::PulsedStrength(2.0f, 0.5f, 1.0f, 0.0f), 2.0f * (0.5f * 0.999f + 1.0f));
    // With no pulse magnitude the time has no influence and the plain strength comes back.
    EXPECT_FLOAT_EQ(ExternalForcesModule::PulsedStrength(2.0f, 0.0f, 1.0f, 7.0f), 2.0f);
}

TEST_F(ParticleMotionModulesTests, RotationAddsSpinPerStepAndRotationInClosedForm)
{
    RotationModule rotation;
    rotation.curve = MinMaxCurve(2.0f);
    MotionRows(store, 1);
    // The speed column has to be enabled before the module can add to it.
    store.EnableRotationalSpeed();
    rotation.Update(store, 0, 1, 0.0f);
    EXPECT_EQ(store.rotationalSpeedZ[0], 2.0f);
    // Cleared by hand because Update adds to the spin already there.
    store.rotationalSpeedZ[0] = 0.0f;
    // The last argument sets how many particles spin the other way: none at 0, all at 1.
    rotation.Update(store, 0, 1, 1.0f);
    EXPECT_EQ(store.rotationalSpeedZ[0], -2.0f) << "every particle reversed";

    // 3D without separate axes: the step adds "curve" to all three axes, the closed form to z only.
    store.Enable3DRotation();
    store.rotationalSpeedZ[0] = 0.0f;
    rotation.Update(store, 0, 1, 0.0f);
    EXPECT_EQ(store.rotationalSpeedX[0], 2.0f);
    EXPECT_EQ(store.rotationalSpeedY[0], 2.0f);
    rotation.ApplyClosedForm(store, 0.0f);
    EXPECT_EQ(store.rotationX[0], 0.0f);
    // Lifetime 2 at half age: 2 rad/s for 1 s.
    EXPECT_NEAR(store.rotationZ[0], 2.0f, 1e-5f);
}

TEST_F(ParticleMotionModulesTests, RotationBySpeedReadsTheCurveAtTheMappedSpeed)
{
    RotationBySpeedModule bySpeed;
    bySpeed.curve.minMaxState = kMinMaxCurveCurve;
    const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 3.0f)};
    bySpeed.curve.maxCurve.Assign(keys, keys + 2);
    bySpeed.curve.isOptimized = bySpeed.curve.BuildOptimized();
    // Speed is mapped from 2..4 to curve time 0..1. Speed 9 would map to 3.5 and is held at 1,
    // reading the curve's end value 3; speed 0 is held at time 0 and reads 1.
    bySpeed.range = Vector2f(2.0f, 4.0f);
    const float speeds[] = {0.0f, 2.0f, 4.0f, 9.0f};
    const float spins[] = {1.0f, 1.0f, 3.0f, 3.0f}; // below and above the range: its ends
    MotionRows(store, 4);
    store.EnableRotationalSpeed();
    for (size_t i = 0; i < 4; ++i)
        store.velocity[i] = Vector3f(0.0f, speeds[i], 0.0f);
    bySpeed.Update(store, 0, 4, 0.0f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(store.rotationalSpeedZ[i], spins[i], 1e-5f) << speeds[i];
}

namespace
{
using ParticleModuleOrderTests = ParticleSimulationTest;
} // namespace

// Runs the modules together through whole steps, because their order cannot be seen when each is
// called alone.
TEST_F(ParticleModuleOrderTests, TheClampFollowsTheForcesAndAnimatedVelocityIsRebuiltEachStep)
{
    ParticleSystem& system = *m_System;
    system.GetEmissionModule().enabled = false;
    system.GetRunState().playing = true;
    // With emission switched off above, this is the only particle the test ever has.
    system.EmitFromModules(1);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.x = MinMaxCurve(0.0f);
    // 1000 for 0.02 s adds a speed of 20. If the clamp ran before the force, the total would end
    // far above the limit of 1.
    force.y = MinMaxCurve(1000.0f);
    force.z = MinMaxCurve(0.0f);
    ClampVelocityModule& clamp = system.GetClampVelocityModule();
    clamp.enabled = true;
    clamp.magnitude = MinMaxCurve(1.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x = MinMaxCurve(0.5f);
    velocity.y = MinMaxCurve(0.0f);
    velocity.z = MinMaxCurve(0.0f);
    Update(system, 0.02f);
    ParticleStore& store = system.GetParticles();
    ASSERT_EQ(store.Count(), 1u);
    // The sum is checked because the clamp counts the animated 0.5 as part of the speed.
    EXPECT_NEAR(Magnitude(store.velocity[0] + store.animatedVelocity[0]), 1.0f, 1e-4f) << "clamped after the push";
    EXPECT_EQ(store.animatedVelocity[0], Vector3f(0.5f, 0.0f, 0.0f));
    // The step must clear the animated velocity before the modules add to it, or the value would
    // grow to 1 here.
    Update(system, 0.02f);
    EXPECT_EQ(store.animatedVelocity[0], Vector3f(0.5f, 0.0f, 0.0f)) << "not accumulated";
    velocity.enabled = false;
    // With the module off nothing adds to the cleared value, so no remainder of the last step may
    // be left.
    Update(system, 0.02f);
    EXPECT_EQ(store.animatedVelocity[0], Vector3f()) << "gone once disabled";
}
