/*
 * Resets, combines and integrates root motion records. An accumulation starts from RootMotionZero,
 * gathers inputs with RootMotionAddWeighted and ends in RootMotionComplete, while RootMotionBlend
 * moves one finished record towards another. The flags choose the fields through VelocitySelected
 * and ForEachSelectedTransform, so one accumulation needs the same flags throughout. Velocities
 * are rates: the setters divide by m_DeltaTime and the delta functions multiply by it, so it must
 * be set first.
 */
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"

#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"

#include <algorithm>
#include <cmath>

using namespace animrt::math;

namespace
{
constexpr uint32_t kRootBit = 0;
constexpr uint32_t kLeftFootBit = 53;
constexpr uint32_t kRightFootBit = 54;

// Root motion takes the velocities whatever the mask says; a humanoid evaluation alone takes them
// only if its mask includes the root.
bool VelocitySelected(const RootMotionFlags& flags)
{
    return flags.rootMotion || (flags.humanoid && flags.mask.Test(kRootBit));
}

// Calls f on each transform of source and destination that the flags select.
template<class Function> void ForEachSelectedTransform(RootMotionOutput& d, const RootMotionOutput& s, const RootMotionFlags& flags, Function f)
{
    // m_PrevMotionX belongs to no group, so copying and blending leave the destination's value
    // alone.
    if (flags.rootMotion)
    {
        f(d.m_MotionX, s.m_MotionX);
        f(d.m_MotionStartX, s.m_MotionStartX);
        f(d.m_MotionStopX, s.m_MotionStopX);
    }
    if (!flags.humanoid)
        return;
    if (flags.mask.Test(kRootBit))
    {
        f(d.m_PrevRootX, s.m_PrevRootX);
        f(d.m_TargetX, s.m_TargetX);
    }
    if (flags.mask.Test(kLeftFootBit))
        f(d.m_PrevLeftFootX, s.m_PrevLeftFootX);
    if (flags.mask.Test(kRightFootBit))
        f(d.m_PrevRightFootX, s.m_PrevRightFootX);
}

float4 Max(const float4& a, const float4& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

// A polynomial arcsine for s from 0 to 1. At 0 the two constants cancel to exactly 0, and at 1 the
// root vanishes and leaves 1.57046, close to pi / 2.
float FastAsin(float s)
{
    return 1.57046f - std::sqrt(1.0f - s) * (1.57046f - 0.202755f * s + 0.0472596f * s * s);
}

void SetTransforms(RootMotionOutput& output, const xform& value)
{
    for (xform* x : {&output.m_MotionX, &output.m_MotionStartX, &output.m_MotionStopX, &output.m_PrevRootX, &output.m_PrevLeftFootX,
             &output.m_PrevRightFootX, &output.m_TargetX})
        *x = value;
}
} // namespace

RootMotionOutput::RootMotionOutput()
    : m_FootSpeeds()
{
    // The reset does not touch m_FootSpeeds, which is why the initialiser clears it.
    RootMotionReset(*this);
}

void RootMotionReset(RootMotionOutput& output)
{
    output.m_DeltaTime = 0.0f;
    output.m_Velocity = float4();
    output.m_AngularVelocity = float4();
    SetTransforms(output, xform());
    output.m_GravityWeight = 0.0f;
    output.m_PositionXZWeight = 0.0f;
}

void RootMotionZero(RootMotionOutput& output)
{
    output.m_Velocity = float4();
    output.m_AngularVelocity = float4();
    // The rotation starts at zero, not identity, so that the weighted sum holds nothing but the
    // inputs. Scale starts at 1 because RootMotionAddWeighted never adds to it.
    SetTransforms(output, xform {float4(), float4(), float4(1, 1, 1, 1)});
    output.m_GravityWeight = 0.0f;
    output.m_PositionXZWeight = 0.0f;
    output.m_FootSpeeds = float4();
}

// m_DeltaTime is not copied: deltas read from the destination use its own time step.
void RootMotionCopy(RootMotionOutput& destination, const RootMotionOutput& source, const RootMotionFlags& flags)
{
    if (VelocitySelected(flags))
    {
        destination.m_Velocity = source.m_Velocity;
        destination.m_AngularVelocity = source.m_AngularVelocity;
        destination.m_GravityWeight = source.m_GravityWeight;
    }
    ForEachSelectedTransform(destination, source, flags, [](xform& d, const xform& s) { d = s; });
    if (flags.humanoid)
    {
        destination.m_PositionXZWeight = source.m_PositionXZWeight;
        destination.m_FootSpeeds = source.m_FootSpeeds;
    }
}

void RootMotionAddWeighted(RootMotionOutput& accumulator, const RootMotionOutput& source, const RootMotionFlags& flags, float weight)
{
    if (VelocitySelected(flags))
    {
        accumulator.m_Velocity = accumulator.m_Velocity + weight * source.m_Velocity;
        accumulator.m_AngularVelocity = accumulator.m_AngularVelocity + weight * source.m_AngularVelocity;
        accumulator.m_GravityWeight += weight * source.m_GravityWeight;
    }
    ForEachSelectedTransform(accumulator, source, flags, [weight](xform& d, const xform& s) {
        d.t = d.t + weight * s.t;
        // q and -q are the same rotation, so an input in the opposite hemisphere is negated;
        // otherwise the two would cancel. For the first input the sum is still zero and either
        // sign will do.
        d.q = d.q + (HemisphereSign(d.q, s.q) * weight) * s.q;
    });
    if (flags.humanoid)
    {
        accumulator.m_PositionXZWeight += weight * source.m_PositionXZWeight;
        // Foot speeds take the larger value regardless of weight, so even a lightly weighted input
        // can raise them.
        accumulator.m_FootSpeeds = Max(accumulator.m_FootSpeeds, source.m_FootSpeeds);
    }
}

void RootMotionComplete(RootMotionOutput& accumulator, const RootMotionFlags& flags, float& weightSum)
{
    const float w = weightSum;
    // Gravity weights 1 and 0 at input weights 0.5 and 0.25 sum to 0.5, and dividing by 0.75 gives
    // about 0.67. A sum of 0 skips the division.
    if (VelocitySelected(flags) && w > 0.0f)
        accumulator.m_GravityWeight /= w;
    // A weight sum of 0.75 adds a quarter of the identity; 1 or more adds nothing. With no input
    // at all the zero rotation becomes the identity.
    const float4 missing(0, 0, 0, std::clamp(1.0f - w, 0.0f, 1.0f));
    // The accumulator stands in for the source only to fit the signature; the lambda ignores it.
    // Translations stay weighted sums.
    ForEachSelectedTransform(accumulator, accumulator, flags, [&missing](xform& d, const xform&) { d.q = quatNormalize(d.q + missing); });
    if (flags.humanoid && w > 0.0f)
        accumulator.m_PositionXZWeight /= w;
}

void RootMotionBlend(RootMotionOutput& destination, const RootMotionOutput& source, const RootMotionFlags& flags, float weight)
{
    // Also keeps weights above 1 from overshooting. Foot speeds are replaced on this path, whereas
    // the blend below keeps the larger ones.
    if (weight >= 1.0f)
    {
        RootMotionCopy(destination, source, flags);
        return;
    }
    if (VelocitySelected(flags))
    {
        destination.m_Velocity = destination.m_Velocity + weight * (source.m_Velocity - destination.m_Velocity);
        destination.m_AngularVelocity = destination.m_AngularVelocity + weight * (source.m_AngularVelocity - destination.m_AngularVelocity);
        destination.m_GravityWeight += weight * (source.m_GravityWeight - destination.m_GravityWeight);
    }
    ForEachSelectedTransform(destination, source, flags, [weight](xform& d, const xform& s) {
        d.t = d.t + weight * (s.t - d.t);
        // Linear interpolation along the shorter way round; normalising restores the unit length
        // that it loses.
        d.q = quatNormalize(d.q + weight * (HemisphereSign(d.q, s.q) * s.q - d.q));
        d.s = d.s + weight * (s.s - d.s);
    });
    if (flags.humanoid)
    {
        destination.m_PositionXZWeight += weight * (source.m_PositionXZWeight - destination.m_PositionXZWeight);
        destination.m_FootSpeeds = Max(destination.m_FootSpeeds, source.m_FootSpeeds);
    }
}

float4 RootMotionDeltaPosition(const RootMotionOutput& output)
{
    return output.m_DeltaTime * output.m_Velocity;
}

float4 RootMotionDeltaRotation(const RootMotionOutput& output)
{
    const float4 v = output.m_DeltaTime * output.m_AngularVelocity;
    const float angle = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (angle == 0.0f)
        return float4(0, 0, 0, 1);
    // v is the axis times the angle, so dividing by the angle here leaves the axis times the sine
    // of the half angle. The return above keeps an angle of 0 out of the division.
    const float s = fastSin(angle * 0.5f) / angle;
    return float4(v.x * s, v.y * s, v.z * s, fastCos(angle * 0.5f));
}

xform RootMotionDeltaX(const RootMotionOutput& output)
{
    return {RootMotionDeltaPosition(output), RootMotionDeltaRotation(output), float4(1, 1, 1, 1)};
}

void RootMotionSetVelocity(RootMotionOutput& output, const float4& displacement)
{
    output.m_Velocity = output.m_DeltaTime != 0.0f ? (1.0f / output.m_DeltaTime) * displacement : float4();
}

void RootMotionSetAngularVelocity(RootMotionOutput& output, const float4& rotation)
{
    const float4 q = quatNormalize(rotation);
    // The length of the vector part is the sine of the half angle. w is not read, so the result,
    // at most half a turn about (x, y, z), fits a rotation whose w is not negative.
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s == 0.0f || output.m_DeltaTime == 0.0f)
    {
        output.m_AngularVelocity = float4();
        return;
    }
    // Rounding can put s a hair above 1, where the square root of 1 - s has no value.
    const float angle = 2.0f * FastAsin(std::min(s, 1.0f));
    // Dividing by s makes the vector part a unit axis. For a quarter turn s is about 0.707 and the
    // angle about 1.57, which over 0.5 seconds gives 3.14 radians per second.
    const float scale = angle / (s * output.m_DeltaTime);
    output.m_AngularVelocity = float4(q.x * scale, q.y * scale, q.z * scale, 0.0f);
}

void RootMotionSetVelocities(RootMotionOutput& output, const xform& delta)
{
    RootMotionSetVelocity(output, delta.t);
    RootMotionSetAngularVelocity(output, delta.q);
}
