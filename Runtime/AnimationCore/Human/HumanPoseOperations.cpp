/*
 * Clears, copies and masks human poses part by part. Partial masks go through SelectParts, which
 * hands four callbacks to ForEachPart; that walk pairs each part with its bit, and the callbacks
 * decide between keeping, copying and resetting. A full mask takes the plain copy instead.
 */
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"

#include <algorithm>

using animrt::math::float4;
using animrt::math::xform;

namespace
{
// Compares whole words, so it relies on FullHumanPoseMask leaving the bits above 65 clear; a mask
// with such a bit set takes the part-by-part path.
bool IsFullMask(const HumanPoseMask& mask)
{
    const HumanPoseMask full = FullHumanPoseMask();
    return mask.word0 == full.word0 && mask.word1 == full.word1 && mask.word2 == full.word2;
}

// Visits every masked part with its bit: f(bit, part) for transforms, muscles, hands, translations.
template<class Transform, class Muscle, class Hand, class Translation>
void ForEachPart(HumanPose& pose, Transform transform, Muscle muscle, Hand hand, Translation translation)
{
    transform(kHumanPoseMaskRootBit, pose.m_RootX);
    for (uint32_t i = 0; i < HumanPose::kDoFCount; ++i)
        muscle(kHumanPoseMaskFirstMuscleBit + i, i);
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
        transform(kHumanPoseMaskFirstGoalBit + g, pose.m_GoalArray[g].m_X);
    hand(kHumanPoseMaskLeftHandBit, pose.m_LeftHandPose);
    hand(kHumanPoseMaskRightHandBit, pose.m_RightHandPose);
    for (uint32_t i = 0; i < HumanPose::kTDoFCount; ++i)
        translation(kHumanPoseMaskFirstTDoFBit + i, i);
}

// Each part either taken from source (bit set, source given) or reset to neutral.
void SelectParts(HumanPose& destination, const HumanPose* source, const HumanPoseMask& mask, bool resetOnly)
{
    // source may be null only with resetOnly set, as the callbacks read it just in the branch that
    // flag rules out.
    ForEachPart(
        destination,
        [&](uint32_t bit, xform& x) {
            // Root and goals share this callback, so the bit finds the matching source: bit 55 is
            // goal 55 - 53 = 2.
            if (!mask.Test(bit))
                x = xform();
            else if (!resetOnly)
                x = bit == kHumanPoseMaskRootBit ? source->m_RootX : source->m_GoalArray[bit - kHumanPoseMaskFirstGoalBit].m_X;
        },
        [&](uint32_t bit, uint32_t i) {
            if (!mask.Test(bit))
                destination.m_DoFArray[i] = 0.0f;
            else if (!resetOnly)
                destination.m_DoFArray[i] = source->m_DoFArray[i];
        },
        [&](uint32_t bit, HandPose& hand) {
            // One bit covers all finger muscles of a hand; single fingers cannot be selected.
            if (!mask.Test(bit))
                std::fill(std::begin(hand.m_DoFArray), std::end(hand.m_DoFArray), 0.0f);
            else if (!resetOnly)
                HandPoseCopyMuscles(hand, bit == kHumanPoseMaskLeftHandBit ? source->m_LeftHandPose : source->m_RightHandPose);
        },
        [&](uint32_t bit, uint32_t i) {
            if (!mask.Test(bit))
                destination.m_TDoFArray[i] = float4();
            else if (!resetOnly)
                destination.m_TDoFArray[i] = source->m_TDoFArray[i];
        });
}

// The part HumanPoseClear and HumanPoseZero have in common; they differ only in the transforms.
void ResetValues(HumanPose& pose)
{
    std::fill(std::begin(pose.m_DoFArray), std::end(pose.m_DoFArray), 0.0f);
    std::fill(std::begin(pose.m_LeftHandPose.m_DoFArray), std::end(pose.m_LeftHandPose.m_DoFArray), 0.0f);
    std::fill(std::begin(pose.m_RightHandPose.m_DoFArray), std::end(pose.m_RightHandPose.m_DoFArray), 0.0f);
    std::fill(std::begin(pose.m_TDoFArray), std::end(pose.m_TDoFArray), float4());
}
} // namespace

void HumanPoseClear(HumanPose& pose)
{
    pose.m_RootX = xform();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xform();
    ResetValues(pose);
}

void HumanPoseZero(HumanPose& pose)
{
    // A sum of weighted quaternions has to start at four zeros, as the identity would add an extra
    // 1 to w. Until something is added and normalised, these are not usable rotations.
    const xform zero {float4(0, 0, 0, 0), float4(0, 0, 0, 0), float4(1, 1, 1, 1)};
    pose.m_RootX = zero;
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = zero;
    ResetValues(pose);
}

void HandPoseCopyMuscles(HandPose& destination, const HandPose& source)
{
    std::copy(std::begin(source.m_DoFArray), std::end(source.m_DoFArray), destination.m_DoFArray);
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, uint32_t skipTransforms)
{
    // Only bit 0 counts: 2 still copies the transforms, 3 skips them.
    if ((skipTransforms & 1) == 0)
    {
        destination.m_RootX = source.m_RootX;
        for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
            destination.m_GoalArray[g].m_X = source.m_GoalArray[g].m_X;
    }
    std::copy(std::begin(source.m_DoFArray), std::end(source.m_DoFArray), destination.m_DoFArray);
    HandPoseCopyMuscles(destination.m_LeftHandPose, source.m_LeftHandPose);
    HandPoseCopyMuscles(destination.m_RightHandPose, source.m_RightHandPose);
    std::copy(std::begin(source.m_TDoFArray), std::end(source.m_TDoFArray), destination.m_TDoFArray);
}

void HumanPoseMaskedCopy(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    // A full mask leaves nothing to reset, so the straight copy covers every selected part.
    if (IsFullMask(mask))
        HumanPoseCopy(destination, source, 0);
    else
        SelectParts(destination, &source, mask, false);
}

void HumanPoseApplyMask(HumanPose& pose, const HumanPoseMask& mask)
{
    // Parts whose bit is set are not written at all, which is why no source is needed.
    SelectParts(pose, nullptr, mask, true);
}

HumanPoseMask FullHumanPoseMask()
{
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFF;
    mask.word1 = 0xFFFFFFFF;
    // Bits 64 and 65, the last two translation values: 32 + 32 + 2 = 66 parts.
    mask.word2 = 3;
    return mask;
}

bool HumanPoseMaskHasLeftFootGoal(const HumanPoseMask& mask)
{
    // Goal 0 is the left foot and goal 1 the right, the order HumanPoseToSkeletonPose also relies
    // on.
    return mask.Test(kHumanPoseMaskFirstGoalBit);
}

bool HumanPoseMaskHasRightFootGoal(const HumanPoseMask& mask)
{
    return mask.Test(kHumanPoseMaskFirstGoalBit + 1);
}
