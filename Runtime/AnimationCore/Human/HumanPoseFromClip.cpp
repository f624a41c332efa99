/*
 * Gathers a human pose from a flat list with one value per curve. Plain floats and value deltas
 * both go through FillPose, which is handed only a way to read a curve's value, so the muscle
 * layout is written once. The reference-pose and start-value entries forward to those two.
 */
#include "Runtime/AnimationCore/Human/HumanPoseFromClip.h"

#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"

using namespace animrt::math;

namespace
{
template<class Value> void FillPose(const ClipMuscleConstant& constant, uint32_t count, Value value, HumanPose& pose)
{
    // With count 10, curve 9 is read, while curves 10 and -1 give missing, so value is not called
    // with an index outside its span.
    const auto v = [&](uint32_t muscle, float missing = 0.0f) {
        const int32_t curve = constant.m_IndexArray[muscle];
        return curve >= 0 && uint32_t(curve) < count ? value(uint32_t(curve)) : missing;
    };
    const auto transform = [&](uint32_t first, xform& x) {
        x.t = float4(v(first), v(first + 1), v(first + 2), 0);
        // Without curves this is (0, 0, 0, 1), the identity; a w of 0 would leave a quaternion of
        // no length to normalise.
        x.q = quatNormalize(float4(v(first + 3), v(first + 4), v(first + 5), v(first + 6, 1.0f)));
    };
    transform(kRootFirstMuscle, pose.m_RootX);
    // The transform lambda writes only t and q, so the root's scale is set apart.
    pose.m_RootX.s = float4(1, 1, 1, 1);
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
        transform(kGoalFirstMuscle + kTransformMuscles * g, pose.m_GoalArray[g].m_X);
    for (uint32_t k = 0; k < HumanPose::kDoFCount; ++k)
        pose.m_DoFArray[k] = v(kBodyFirstMuscle + k);
    for (uint32_t k = 0; k < HandPose::kDoFCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[k] = v(kLeftFingerFirstMuscle + k);
        pose.m_RightHandPose.m_DoFArray[k] = v(kRightFingerFirstMuscle + k);
    }
    // Three muscles per translation value: value 2 reads kTDoFFirstMuscle + 6, + 7 and + 8.
    for (uint32_t k = 0; k < HumanPose::kTDoFCount; ++k)
        pose.m_TDoFArray[k] = float4(v(kTDoFFirstMuscle + 3 * k), v(kTDoFFirstMuscle + 3 * k + 1), v(kTDoFFirstMuscle + 3 * k + 2), 0);
}
} // namespace

void HumanPoseFromClipValues(const ClipMuscleConstant& constant, std::span<const float> values, HumanPose& pose)
{
    FillPose(constant, uint32_t(values.size()), [&](uint32_t curve) { return values[curve]; }, pose);
}

void HumanPoseFromValueDeltas(const ClipMuscleConstant& constant, std::span<const ValueDelta> deltas, HumanPose& pose)
{
    FillPose(constant, uint32_t(deltas.size()), [&](uint32_t curve) { return deltas[curve].m_Start; }, pose);
}

void HumanPoseFromReferencePose(const ClipMuscleConstant& constant, std::span<const float> reference, HumanPose& pose)
{
    HumanPoseFromClipValues(constant, reference, pose);
}

void HumanPoseFromStartValues(const ClipMuscleConstant& constant, std::span<const ValueDelta> deltas, HumanPose& pose)
{
    HumanPoseFromValueDeltas(constant, deltas, pose);
}

uint32_t GetClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? GetClipCurveCount(*clip) : 0;
}
