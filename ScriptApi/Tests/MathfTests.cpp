/*
 * Checks the script-side float helpers against exact expected values: rounding and saturation,
 * tolerance, clamping, widened library functions, smoothing and powers of two. The tests are
 * independent calls without a fixture, mostly driven by small tables whose input is streamed into
 * the failure message. Many rows sit on a boundary, such as a tie, NaN, negative zero or an empty
 * range, where a plausible rewrite of a helper would change the answer.
 */
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <bit>
#include <cmath>
#include <limits>

namespace MathfCases
{
using RadirEngine::Mathf;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(Mathf, RoundingIsHalfToEvenAndIntegerConversionsSaturate)
{
    // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The last row is
    // the float just below one half: adding 0.5f to it rounds up to 1.0f, so rounding by adding a
    // half and flooring would wrongly give 1.
    const struct
    {
        float value;
        int32_t rounded;
    } rounding[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {-2.6f, -3}, {2.4f, 2}, {-2.5f, -2},
        {3.5f, 4}, {0.49999997f, 0}};
    for (const auto& c : rounding)
    {
        EXPECT_EQ(Mathf::RoundInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(Mathf::RoundFloat(c.value), float(c.rounded)) << c.value;
    }
    // A plain cast of 1e10f to int32_t is undefined in C++, so the conversion has to limit the
    // value itself.
    EXPECT_EQ(Mathf::CeilInt(1e10f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::FloorInt(-1e10f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::CeilInt(kNaN), 0);
    EXPECT_EQ(Mathf::FloorInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilInt(-0.5f), 0);
}

TEST(Mathf, NearlyEqualUsesARelativeToleranceOverTheNormalFloor)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(Mathf::Epsilon), 0x00800000u);
    // The tolerance grows with the operands: a gap of about 0.9 passes at one million, while about
    // 0.0000011 already fails at 1. Near zero a fixed floor takes over, which admits 1e-38 but not
    // 1e-37.
    const struct
    {
        float a;
        float b;
        bool equal;
    } cases[] = {{0.0f, 1e-38f, true}, {0.0f, 1e-37f, false}, {1000000.0f, 1000000.9f, true}, {1.0f, 1.0000011f, false},
        {1.0f, 1.0f, true}, {kNaN, kNaN, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::NearlyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Mathf, ClampsFollowTheirComparisonOrderAndKeepNaN)
{
    EXPECT_EQ(Mathf::ClampFloat(-5.0f, 3.0f, 1.0f), 3.0f) << "min above max: below min gives min";
    // 5 is not below the minimum of 3, so the maximum of 1 decides.
    EXPECT_EQ(Mathf::ClampFloat(5.0f, 3.0f, 1.0f), 1.0f) << "above max gives max";
    EXPECT_EQ(Mathf::ClampInt(7, 0, 5), 5);
    // NaN fails both range comparisons and therefore passes through unclamped.
    EXPECT_TRUE(std::isnan(Mathf::ClampUnit(kNaN)));
    EXPECT_TRUE(std::isnan(Mathf::Interpolate(0.0f, 10.0f, kNaN)));
    EXPECT_EQ(Mathf::Interpolate(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::InterpolateUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::SignOf(kNaN), -1.0f);
    EXPECT_EQ(Mathf::SignOf(0.0f), 1.0f);
    EXPECT_EQ(Mathf::MinFloat(kNaN, 1.0f), 1.0f);
    // An empty range answers 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseInterpolate(3.0f, 3.0f, 100.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseInterpolate(0.0f, 10.0f, 15.0f), 1.0f);
    // The result takes the range's sign, unlike fmod, which would give -1.
    EXPECT_EQ(Mathf::Wrap(-1.0f, 4.0f), 3.0f);
}

TEST(Mathf, LibraryFunctionsWidenToDoubleAndLogOfOneIsPositiveZero)
{
    const float logOne = Mathf::LogBase(1.0f, 0.5f);
    EXPECT_EQ(logOne, 0.0f);
    // ln(1) divided by the negative ln(0.5) is -0, which compares equal to 0, so only the sign bit
    // tells them apart.
    EXPECT_FALSE(std::signbit(logOne));
    EXPECT_EQ(Mathf::LogBase(8.0f, 2.0f), 3.0f);
    EXPECT_EQ(Mathf::Power(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(Mathf::SinOf(0.5f), float(std::sin(0.5)));
    EXPECT_EQ(Mathf::AbsFloat(-0.0f), 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::ArcTan2(kInfinity, 1.0f)) == false);
}

TEST(Mathf, SmoothApproachMovesTowardsTheTargetWithoutOvershoot)
{
    float velocity = 0.0f;
    const float first = Mathf::SmoothApproach(0.0f, 10.0f, velocity, 0.3f, kInfinity, 0.02f);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 10.0f);
    EXPECT_GT(velocity, 0.0f);

    // Smooth time 0 behaves as its floor.
    float velocityA = 1.0f;
    // The velocity is read and written through a reference, so each call needs its own copy with
    // the same start.
    float velocityB = 1.0f;
    EXPECT_EQ(Mathf::SmoothApproach(0.0f, 1.0f, velocityA, 0.0f, 100.0f, 0.5f),
        Mathf::SmoothApproach(0.0f, 1.0f, velocityB, std::bit_cast<float>(0x38D1B717u), 100.0f, 0.5f));
    EXPECT_EQ(velocityA, velocityB);
    // A fast approach lands on the target with velocity 0 instead of passing it.
    float snap = 100.0f;
    EXPECT_EQ(Mathf::SmoothApproach(0.0f, 1.0f, snap, 0.3f, kInfinity, 0.1f), 1.0f);
    EXPECT_EQ(snap, 0.0f);
}

// A paused game passes delta time 0: the value and the velocity stay as they were.
TEST(Mathf, SmoothApproachWithoutElapsedTimeKeepsValueAndVelocity)
{
    // A negative step must behave like zero. In the first call the value already sits on its
    // target, where distance over elapsed time would be 0/0.
    for (const float deltaTime : {0.0f, -0.1f})
    {
        float velocity = 2.5f;
        EXPECT_EQ(Mathf::SmoothApproach(4.0f, 4.0f, velocity, 0.3f, kInfinity, deltaTime), 4.0f);
        EXPECT_EQ(velocity, 2.5f);
        float moving = -1.0f;
        EXPECT_EQ(Mathf::SmoothApproach(1.0f, 9.0f, moving, 0.3f, kInfinity, deltaTime), 1.0f);
        EXPECT_EQ(moving, -1.0f);
    }
}

TEST(Mathf, NextPowerOfTwoRoundsUpOn32Bits)
{
    const struct
    {
        int32_t value;
        int32_t power;
    } cases[] = {{1, 1}, {5, 8}, {64, 64}, {0, 0}, {65, 128}, {1 << 30, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.power) << c.value;
}
} // namespace MathfCases
