/*
 * Does arithmetic on whole human poses: sum, difference, scaling, mirroring, weighted mixing and
 * masked layering. Small accessors present a pose as a numbered run of transforms and a numbered
 * run of muscle values, so two shared loops, one plain and one masked, can walk it while the
 * public functions supply the operation for each kind of part. A weighted mix takes several calls:
 * start from a zeroed sum, accumulate each pose, then complete the rotations, which are not unit
 * length until that last step.
 */
#include "Runtime/AnimationCore/Human/HumanPoseBlend.h"

#include "Runtime/AnimationCore/Evaluation/XformMath.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"

#include <algorithm>
#include <utility>

using namespace animrt::math;

namespace
{
constexpr uint32_t kTransformCount = 1 + HumanPose::kGoalCount;
constexpr uint32_t kFloatCount = HumanPose::kDoFCount + 2 * HandPose::kDoFCount;

// Transform k: 0 the root, 1-4 the goals.
xform& PoseTransform(HumanPose& pose, uint32_t k)
{
    return k == 0 ? pose.m_RootX : pose.m_GoalArray[k - 1].m_X;
}
const xform& PoseTransform(const HumanPose& pose, uint32_t k)
{
    return k == 0 ? pose.m_RootX : pose.m_GoalArray[k - 1].m_X;
}
// Goal bits follow one another, so transform 3, the third goal, uses the first goal bit plus 2.
uint32_t TransformBit(uint32_t k)
{
    return k == 0 ? kHumanPoseMaskRootBit : kHumanPoseMaskFirstGoalBit + k - 1;
}

// Float value i: the body muscles, then the left and the right finger muscles.
float& PoseFloat(HumanPose& pose, uint32_t i)
{
    if (i < HumanPose::kDoFCount)
        return pose.m_DoFArray[i];
    i -= HumanPose::kDoFCount;
    return i < HandPose::kDoFCount ? pose.m_LeftHandPose.m_DoFArray[i] : pose.m_RightHandPose.m_DoFArray[i - HandPose::kDoFCount];
}
float PoseFloat(const HumanPose& pose, uint32_t i)
{
    // The cast lets both overloads share one index mapping. Nothing is written through it, and the
    // value is returned by copy.
    return PoseFloat(const_cast<HumanPose&>(pose), i);
}
// Each body muscle has a bit of its own, but all finger muscles of one hand share a single bit, so
// a mask takes or leaves a hand's fingers as a whole.
uint32_t FloatBit(uint32_t i)
{
    if (i < HumanPose::kDoFCount)
        return kHumanPoseMaskFirstMuscleBit + i;
    return i < HumanPose::kDoFCount + HandPose::kDoFCount ? kHumanPoseMaskLeftHandBit : kHumanPoseMaskRightHandBit;
}

// Undoes composition: applying the result in b's frame gives a's position and rotation back when b
// has scale 1. The scales of a and b are not read.
xform XformDelta(const xform& a, const xform& b)
{
    const float4 inverse = quatConj(b.q);
    return {quatRotate(inverse, a.t - b.t), quatNormalize(quatMul(inverse, a.q)), float4(1, 1, 1, 1)};
}
xform XformScaled(const xform& a, float w)
{
    return {w * a.t, quatNormalize(quatPartial(a.q, w)), float4(1, 1, 1, 1)};
}

// result = op over every transform and every value of a and b.
template<class TransformOp, class ValueOp, class TranslationOp>
void Combine(HumanPose& result, const HumanPose& a, const HumanPose& b, TransformOp transform, ValueOp value, TranslationOp translation)
{
    // Each part of the result depends on the same part of a and b and on nothing else, so result
    // may be the same object as either input.
    for (uint32_t k = 0; k < kTransformCount; ++k)
        PoseTransform(result, k) = transform(PoseTransform(a, k), PoseTransform(b, k));
    for (uint32_t i = 0; i < kFloatCount; ++i)
        PoseFloat(result, i) = value(PoseFloat(a, i), PoseFloat(b, i));
    for (uint32_t i = 0; i < HumanPose::kTDoFCount; ++i)
        result.m_TDoFArray[i] = translation(a.m_TDoFArray[i], b.m_TDoFArray[i]);
}

// op over every part the mask selects.
template<class TransformOp, class ValueOp, class TranslationOp>
void CombineMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, TransformOp transform,
    ValueOp value, TranslationOp translation)
{
    for (uint32_t k = 0; k < kTransformCount; ++k)
    {
        if (mask.Test(TransformBit(k)))
            transform(PoseTransform(destination, k), PoseTransform(source, k));
    }
    for (uint32_t i = 0; i < kFloatCount; ++i)
    {
        if (mask.Test(FloatBit(i)))
            value(PoseFloat(destination, i), PoseFloat(source, i));
    }
    for (uint32_t i = 0; i < HumanPose::kTDoFCount; ++i)
    {
        if (mask.Test(kHumanPoseMaskFirstTDoFBit + i))
            translation(destination.m_TDoFArray[i], source.m_TDoFArray[i]);
    }
}

// x and its reflection: t.x negated, q = (x, -y, -z, w).
void ReflectTransform(xform& x)
{
    // Mirrors across the plane x = 0. A turn about x is kept, while turns about y and z reverse:
    // 30 degrees about y becomes -30.
    x.t.x = -x.t.x;
    x.q = float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
}
} // namespace

// Composing transforms depends on order, so swapping a and b changes the root and goals although
// the muscle values and translations stay the same.
void HumanPoseAdd(HumanPose& result, const HumanPose& a, const HumanPose& b)
{
    Combine(result, a, b, xformMul, [](float x, float y) { return x + y; }, [](const float4& x, const float4& y) { return x + y; });
}

void HumanPoseSubtract(HumanPose& result, const HumanPose& a, const HumanPose& b)
{
    Combine(result, a, b, XformDelta, [](float x, float y) { return x - y; }, [](const float4& x, const float4& y) { return x - y; });
}

void HumanPoseScale(HumanPose& result, const HumanPose& a, float w)
{
    // The shared loop expects two poses, so a is passed twice and the operations ignore the
    // second.
    Combine(
        result, a, a, [w](const xform& x, const xform&) { return XformScaled(x, w); }, [w](float x, float) { return w * x; },
        [w](const float4& x, const float4&) { return w * x; });
}

// Mirroring twice restores the pose, apart from rounding. The swaps and sign changes cancel, and
// for the goals the second reflection inverts the first half turn, which the second half turn then
// removes.
void HumanPoseMirror(HumanPose& pose)
{
    // Left-right, twist, tilt, turn and in-out muscles of the spine, chest, neck, head, eyes and
    // jaw change sign; front-back, nod, down-up and jaw-close keep it.
    constexpr float kCentreSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (uint32_t i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= kCentreSigns[i];
    // The muscles after the 18 centre ones come in left and right blocks: 34 to 42 trade with 43
    // to 51, and 18 to 25 with 26 to 33. They change sides without changing sign.
    std::swap_ranges(pose.m_DoFArray + 34, pose.m_DoFArray + 43, pose.m_DoFArray + 43);
    std::swap_ranges(pose.m_DoFArray + 18, pose.m_DoFArray + 26, pose.m_DoFArray + 26);

    // The goal transforms change sides, while weights and hints stay in their slots.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        xform& x = pose.m_GoalArray[g].m_X;
        ReflectTransform(x);
        // Half a turn about local y for the feet, about local z for the hands.
        x.q = quatNormalize(quatMul(x.q, g < 2 ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0)));
    }
    ReflectTransform(pose.m_RootX);

    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);
    for (float4& translation : pose.m_TDoFArray)
        translation.x = -translation.x;
    // Entries 3 and 4, and 5 and 6, are left-right pairs. The others keep their place and just
    // have x reversed.
    std::swap(pose.m_TDoFArray[3], pose.m_TDoFArray[4]);
    std::swap(pose.m_TDoFArray[5], pose.m_TDoFArray[6]);
}

void HumanPoseAccumulate(HumanPose& sum, const HumanPose& pose, float w)
{
    for (uint32_t k = 0; k < kTransformCount; ++k)
    {
        xform& s = PoseTransform(sum, k);
        const xform& x = PoseTransform(pose, k);
        s.t = s.t + w * x.t;
        // The sign keeps q and -q, which are the same rotation, from cancelling: adding both at
        // weight 0.5 gives q instead of zero. The sum is left unnormalised so that its length
        // still reflects the weights added.
        s.q = s.q + (HemisphereSign(s.q, x.q) * w) * x.q;
    }
    for (uint32_t i = 0; i < kFloatCount; ++i)
        PoseFloat(sum, i) += w * PoseFloat(pose, i);
    for (uint32_t i = 0; i < HumanPose::kTDoFCount; ++i)
        sum.m_TDoFArray[i] = sum.m_TDoFArray[i] + w * pose.m_TDoFArray[i];
}

void HumanPoseCompleteRotations(HumanPose& pose, float totalWeight)
{
    // With a total of 0.7 the identity fills in 0.3, and a total of 1 or more adds nothing.
    // Translations and muscle values are not rescaled, so for them the missing share counts as
    // zero.
    const float missing = std::clamp(1.0f - totalWeight, 0.0f, 1.0f);
    for (uint32_t k = 0; k < kTransformCount; ++k)
    {
        float4& q = PoseTransform(pose, k).q;
        q = quatNormalize(q + float4(0, 0, 0, missing));
    }
}

void HumanPoseBlendMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w)
{
    // Written as a negated test so that a NaN weight also leaves the destination alone.
    if (!(w > 0.0f))
        return;
    // A full weight copies the selected parts exactly, without rounding from the blend or a
    // renormalised rotation.
    if (w >= 1.0f)
    {
        CombineMasked(
            destination, source, mask, [](xform& d, const xform& s) { d = s; }, [](float& d, float s) { d = s; },
            [](float4& d, const float4& s) { d = s; });
        return;
    }
    CombineMasked(
        destination, source, mask,
        [w](xform& d, const xform& s) {
            d.t = d.t + w * (s.t - d.t);
            // The source is first brought into the destination's hemisphere so that the blend goes
            // the shorter way, then the result is made unit length again.
            d.q = quatNormalize(d.q + w * (HemisphereSign(d.q, s.q) * s.q - d.q));
            d.s = d.s + w * (s.s - d.s);
        },
        [w](float& d, float s) { d = (1.0f - w) * d + w * s; }, [w](float4& d, const float4& s) { d = (1.0f - w) * d + w * s; });
}

void HumanPoseAddMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float w)
{
    // There is no upper cap here: a w of 1.5 adds one and a half times the source's muscle values.
    if (!(w > 0.0f))
        return;
    CombineMasked(
        destination, source, mask,
        [w](xform& d, const xform& s) {
            // The offset is taken in the destination's frame, so this must run before the next
            // line changes d.q. The destination's scale applies to the offset and is itself left
            // as it was; the source's scale is not used.
            d.t = d.t + quatRotate(d.q, mul(w * s.t, d.s));
            d.q = quatNormalize(quatMul(d.q, quatNormalize(quatPartial(s.q, w))));
        },
        [w](float& d, float s) { d += w * s; }, [w](float4& d, const float4& s) { d = d + w * s; });
}
