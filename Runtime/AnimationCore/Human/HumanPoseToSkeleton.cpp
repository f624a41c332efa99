/*
 * Turns muscle values into bone rotations, then shifts the hips so that the body's mass centre
 * sits on the root. HumanPoseToSkeletonPose sets the order: place root and goals, load the body's
 * own skeleton pose, fold the muscles of absent bones, rotate the bones, compute globals, measure
 * the body and rewrite the hips. A second pose then repeats the folding and rotating, and the
 * translation values follow. workPose carries the scaled pose between the steps, while globalPose
 * is working space that is not recomputed as a whole after the hips move.
 */
#include "Runtime/AnimationCore/Human/HumanPoseToSkeleton.h"

#include "Runtime/AnimationCore/Evaluation/XformMath.h"
#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"

using namespace animrt::math;

namespace
{
constexpr int32_t kNone = -1;

// The body muscles driving each bone's x (twist), y and z DoF.
constexpr int32_t kBoneMuscles[kHumanBoneCount][3] = {{kNone, kNone, kNone}, {20, 19, 18}, {28, 27, 26},
    {22, kNone, 21}, {30, kNone, 29}, {kNone, 24, 23}, {kNone, 32, 31}, {2, 1, 0}, {5, 4, 3}, {8, 7, 6}, {11, 10, 9},
    {kNone, 35, 34}, {kNone, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, kNone, 39}, {49, kNone, 48}, {kNone, 42, 41},
    {kNone, 51, 50}, {kNone, kNone, 25}, {kNone, kNone, 33}, {kNone, 13, 12}, {kNone, 15, 14}, {kNone, 17, 16}};

// Moved bone and the bone its translation is expressed in.
constexpr int32_t kTranslationDoFBones[HumanPose::kTDoFCount][2] = {{kSpine, kHips}, {kChest, kSpine}, {kNeck, kChest},
    {kLeftUpperLeg, kHips}, {kRightUpperLeg, kHips}, {kLeftShoulder, kChest}, {kRightShoulder, kChest}};

// kNone marks a bone axis that no muscle drives; it is caught here because -1 would read in front
// of the array.
float MuscleOrZero(const float* muscles, int32_t index)
{
    return index == kNone ? 0.0f : muscles[index];
}

// Clearing the source keeps the motion from being counted twice, so folding an already folded pose
// changes nothing.
void AddAndClear(float* muscles, int32_t from, int32_t to, float share)
{
    muscles[to] += share * muscles[from];
    muscles[from] = 0.0f;
}

void FingerRotations(const Skeleton& skeleton, const HumanHand& hand, const HandPose& handPose, SkeletonPose& localPose)
{
    // Each finger owns four muscles and three nodes: finger 2 uses muscles 8-11 and hand bones
    // 6-8.
    for (uint32_t finger = 0; finger < 5; ++finger)
    {
        const float* m = handPose.m_DoFArray + 4 * finger;
        // The first phalange takes two muscles, m[0] about z and m[1] about y; the other two only
        // bend about z. No muscle drives x, so fingers get no twist.
        const float4 dof[3] = {float4(0, m[1], m[0], 0), float4(0, 0, m[2], 0), float4(0, 0, m[3], 0)};
        for (uint32_t phalange = 0; phalange < 3; ++phalange)
        {
            const int32_t node = hand.m_HandBoneIndex[3 * finger + phalange];
            // A missing phalange is skipped without shifting the muscles of the others.
            if (node >= 0)
                BoneDoFToRotation(skeleton, localPose, dof[phalange], node);
        }
    }
}

float4 Midpoint(const float4& a, const float4& b)
{
    return 0.5f * (a + b);
}

// The rotation whose matrix has the columns x, y, z, normalised.
float4 QuatFromColumns(const float4& x, const float4& y, const float4& z)
{
    // Each branch yields the quaternion times a common factor, which the final normalisation
    // removes. Branching on the largest term keeps that factor away from zero. Identity columns
    // have trace 3 and give (0, 0, 0, 4), so (0, 0, 0, 1); a half turn about x has trace -1 and
    // gives (4, 0, 0, 0), so (1, 0, 0, 0).
    const float trace = x.x + y.y + z.z;
    float4 q;
    if (trace > 0.0f)
        q = float4(y.z - z.y, z.x - x.z, x.y - y.x, 1.0f + trace);
    else if (x.x > y.y && x.x > z.z)
        q = float4(1.0f + x.x - y.y - z.z, x.y + y.x, z.x + x.z, y.z - z.y);
    else if (y.y > z.z)
        q = float4(x.y + y.x, 1.0f + y.y - x.x - z.z, y.z + z.y, z.x - x.z);
    else
        q = float4(z.x + x.z, y.z + z.y, 1.0f + z.z - x.x - y.y, x.y - y.x);
    return quatNormalize(q);
}

// rootX applied to t scaled by the human scale.
xform PlaceInRoot(const xform& rootX, const xform& x, float humanScale)
{
    // The scale touches x's translation before rootX is applied, so rootX's own translation stays
    // unscaled. With a human scale of 0.5, a height of 2 becomes 1 and is then moved by rootX.
    return xformMul(rootX, {humanScale * x.t, x.q, x.s});
}
} // namespace

int32_t HumanTDoFBone(uint32_t index)
{
    // Index 3 gives the left upper leg here and the hips from HumanTDoFReferenceBone.
    return index < HumanPose::kTDoFCount ? kTranslationDoFBones[index][0] : kNone;
}

int32_t HumanTDoFReferenceBone(uint32_t index)
{
    return index < HumanPose::kTDoFCount ? kTranslationDoFBones[index][1] : kNone;
}

void FoldMissingBoneMuscles(const HumanBody& body, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    // The neck's three muscles go to the head axis by axis and in full: neck 0.4 and head 0.5 make
    // 0.9, with no clamp here.
    if (!HasHumanBone(body, kNeck))
    {
        for (int32_t i = 0; i < 3; ++i)
            AddAndClear(m, 6 + i, 9 + i, 1.0f);
    }
    if (!HasHumanBone(body, kChest))
    {
        for (int32_t i = 0; i < 3; ++i)
            AddAndClear(m, 3 + i, i, 1.0f);
    }
    if (!HasHumanBone(body, kLeftShoulder))
    {
        // The upper arm takes only a share of the shoulder's motion: a shoulder muscle 34 at 1
        // adds 0.15 to muscle 36. The right side uses the same shares nine muscles further on.
        AddAndClear(m, 34, 36, 0.15f);
        AddAndClear(m, 35, 37, 0.28125f);
    }
    if (!HasHumanBone(body, kRightShoulder))
    {
        AddAndClear(m, 43, 45, 0.15f);
        AddAndClear(m, 44, 46, 0.28125f);
    }
}

void HumanPoseToBoneRotations(const HumanBody& body, const HumanPose& pose, SkeletonPose& localPose)
{
    const Skeleton& skeleton = *body.m_Skeleton.Get();
    // Starts past bone 0, the hips, which no muscle drives. HumanPoseToSkeletonPose depends on
    // this: its second pass must not overwrite the hips it has just recentred.
    for (int32_t bone = 1; bone < int32_t(kHumanBoneCount); ++bone)
    {
        const int32_t node = body.m_HumanBoneIndex[bone];
        if (node < 0)
            continue;
        const int32_t* muscles = kBoneMuscles[bone];
        // The lanes follow the table's order x, y, z: bone 1 reads muscles 20, 19 and 18.
        const float4 dof(MuscleOrZero(pose.m_DoFArray, muscles[0]), MuscleOrZero(pose.m_DoFArray, muscles[1]),
            MuscleOrZero(pose.m_DoFArray, muscles[2]), 0.0f);
        BoneDoFToRotation(skeleton, localPose, dof, node);
    }
    if (body.m_HasLeftHand && body.m_LeftHand.Get() != nullptr)
        FingerRotations(skeleton, *body.m_LeftHand.Get(), pose.m_LeftHandPose, localPose);
    if (body.m_HasRightHand && body.m_RightHand.Get() != nullptr)
        FingerRotations(skeleton, *body.m_RightHand.Get(), pose.m_RightHandPose, localPose);
}

xform ComputeBodyTransform(const HumanBody& body, const SkeletonPose& globalPose)
{
    const xform* global = globalPose.m_X.Get();
    const auto has = [&](int32_t bone) { return HasHumanBone(body, bone); };
    // Indexes without a check, so a bone that may be absent must be tested with has first; the
    // others have to be present.
    const auto pos = [&](int32_t bone) { return global[body.m_HumanBoneIndex[bone]].t; };

    float4 weighted;
    float mass = 0.0f;
    for (int32_t bone = 0; bone < int32_t(kHumanBoneCount); ++bone)
    {
        if (!has(bone))
            continue;
        float4 centre;
        // Most bones stand for the segment up to the next joint, whose mass is taken to sit
        // halfway along.
        switch (bone)
        {
        case kHips:
            centre = (1.0f / 3.0f) * (pos(kLeftUpperLeg) + pos(kRightUpperLeg) + pos(kSpine));
            break;
        case kLeftUpperLeg:
            centre = Midpoint(pos(kLeftUpperLeg), pos(kLeftLowerLeg));
            break;
        case kRightUpperLeg:
            centre = Midpoint(pos(kRightUpperLeg), pos(kRightLowerLeg));
            break;
        case kLeftLowerLeg:
            centre = Midpoint(pos(kLeftLowerLeg), pos(kLeftFoot));
            break;
        case kRightLowerLeg:
            centre = Midpoint(pos(kRightLowerLeg), pos(kRightFoot));
            break;
        case kSpine:
            // Without a chest the spine's segment reaches up to the arms. The weights still add up
            // to 1: 0.1 + 2 * 0.45.
            centre = has(kChest) ? Midpoint(pos(kSpine), pos(kChest))
                                 : 0.1f * pos(kSpine) + 0.45f * (pos(kLeftUpperArm) + pos(kRightUpperArm));
            break;
        case kChest:
            // The neck and both shoulders are needed for the four-point mean; if one is absent,
            // the upper arms stand in for them.
            centre = has(kNeck) && has(kLeftShoulder) && has(kRightShoulder)
                ? 0.25f * (pos(kChest) + pos(kNeck) + pos(kLeftShoulder) + pos(kRightShoulder))
                : (1.0f / 3.0f) * (pos(kChest) + pos(kLeftUpperArm) + pos(kRightUpperArm));
            break;
        case kNeck:
            centre = Midpoint(pos(kNeck), pos(kHead));
            break;
        case kLeftShoulder:
            centre = Midpoint(pos(kLeftShoulder), pos(kLeftUpperArm));
            break;
        case kRightShoulder:
            centre = Midpoint(pos(kRightShoulder), pos(kRightUpperArm));
            break;
        case kLeftUpperArm:
            centre = Midpoint(pos(kLeftUpperArm), pos(kLeftLowerArm));
            break;
        case kRightUpperArm:
            centre = Midpoint(pos(kRightUpperArm), pos(kRightLowerArm));
            break;
        // The left forearm's centre is taken from the upper arm, unlike the right one's: kept as
        // avatars were tuned against it.
        case kLeftLowerArm:
            centre = Midpoint(pos(kLeftUpperArm), pos(kLeftHand));
            break;
        case kRightLowerArm:
            centre = Midpoint(pos(kRightLowerArm), pos(kRightHand));
            break;
        // Bones such as the head and the hands have no further joint to average with and count at
        // their own position.
        default:
            centre = pos(bone);
            break;
        }
        // Only present bones add to mass, so the division below gives a true mean: masses 2 and 1
        // at heights 1 and 4 give (2 + 4) / 3 = 2.
        weighted = weighted + body.m_HumanBoneMass[bone] * centre;
        mass += body.m_HumanBoneMass[bone];
    }

    const float4 l = pos(kLeftUpperLeg), r = pos(kRightUpperLeg), a = pos(kLeftUpperArm), b = pos(kRightUpperArm);
    // Up runs from the middle of the upper legs to the middle of the upper arms; side runs left to
    // right, summed over legs and arms so that a twist between them is shared.
    const float4 up = vecNormalize(0.5f * (a + b) - 0.5f * (l + r));
    const float4 side = vecNormalize((r - l) + (b - a));
    // Takes the part along up out of side, so that the axes are perpendicular before the cross
    // product supplies the third.
    const float4 x = side - dot(up, side) * up;
    const float4 frame = QuatFromColumns(x, up, vecCross(x, up));
    // Dividing out the reference orientation gives the identity for a body standing as in the
    // reference.
    return {
        (1.0f / mass) * weighted, quatNormalize(quatMul(frame, quatConj(body.m_ReferenceBodyX.q))), float4(1, 1, 1, 1)};
}

void HumanPoseToSkeletonPose(const HumanBody& body, const HumanPose& pose, const HumanPose* secondPose,
    const xform& rootX, HumanPose& workPose, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *body.m_Skeleton.Get();
    const float h = body.m_HumanScale;
    // Folding alters muscles, so it works on this copy and leaves the caller's pose as it was.
    HumanPoseCopy(workPose, pose, 0);
    workPose.m_RootX = PlaceInRoot(rootX, workPose.m_RootX, h);
    const HumanPose& goalSource = secondPose != nullptr ? *secondPose : pose;
    for (uint32_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        xform goal = PlaceInRoot(rootX, goalSource.m_GoalArray[g].m_X, h);
        if (g < 2)
        {
            // A foot goal stands for the ankle's end: moved back by the foot's length.
            const BoneAxes* axes = GetBoneAxes(skeleton, body.m_HumanBoneIndex[g == 0 ? kLeftFoot : kRightFoot]);
            const float footLength = axes != nullptr ? axes->m_Length : 0.0f;
            const float scale = goalSource.m_GoalArray[g].m_X.s.x;
            // Steps back along the goal's own x axis: with no rotation, scale 1 and length 0.1,
            // the goal moves by -0.1 in x. Without bone axes the length is 0 and the goal stays
            // put.
            goal.t = goal.t - quatRotate(goal.q, float4(scale * footLength, 0, 0, 0));
        }
        workPose.m_GoalArray[g].m_X = goal;
    }
    // Must precede the rotations: bones without muscles and all translations keep the values
    // loaded here.
    CopySkeletonPose(*body.m_SkeletonPose.Get(), localPose);
    FoldMissingBoneMuscles(body, workPose);
    HumanPoseToBoneRotations(body, workPose, localPose);
    ComputeGlobalPose(skeleton, localPose, globalPose);

    const xform centre = ComputeBodyTransform(body, globalPose);
    const int32_t hips = body.m_HumanBoneIndex[kHips];
    const xform& hipsGlobal = globalPose.m_X.Get()[hips];
    const float4 inverse = quatConj(centre.q);
    // Restates the hips relative to the mass centre, so that the root transform written to node 0
    // carries the centre. Without rotation, hips at height 0.9 and a centre at 1.0 give -0.1.
    localPose.m_X.Get()[hips]
        = {quatRotate(inverse, hipsGlobal.t - centre.t), quatNormalize(quatMul(inverse, hipsGlobal.q)), hipsGlobal.s};

    if (secondPose != nullptr)
    {
        // The 1 keeps the root and goals already placed in workPose. The copied muscles are
        // unfolded again, so folding has to be repeated before the rotations.
        HumanPoseCopy(workPose, *secondPose, 1);
        FoldMissingBoneMuscles(body, workPose);
        HumanPoseToBoneRotations(body, workPose, localPose);
    }
    // Comes after the last rotation pass, since the offsets are turned by the bones' final local
    // rotations. workPose holds the second pose's translation values here if there is one.
    if (body.m_HasTDoF)
        ApplyTranslationDoF(body, workPose, localPose, globalPose);
    // Written last: set before the globals were computed, the root would enter the measured centre
    // and be cancelled out of the hips.
    localPose.m_X.Get()[0] = workPose.m_RootX;
}

void ApplyTranslationDoF(
    const HumanBody& body, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *body.m_Skeleton.Get();
    const SkeletonNode* nodes = skeleton.m_Node.Get();
    xform* local = localPose.m_X.Get();
    xform* global = globalPose.m_X.Get();
    for (uint32_t i = 0; i < HumanPose::kTDoFCount; ++i)
    {
        const int32_t moved = body.m_HumanBoneIndex[kTranslationDoFBones[i][0]];
        const int32_t frame = body.m_HumanBoneIndex[kTranslationDoFBones[i][1]];
        if (moved < 0 || frame < 0)
            continue;
        // The chain is worked out relative to the frame bone's parent.
        const int32_t parent = nodes[frame].m_ParentIndex;
        // An identity parent makes the frame bone's global transform equal its local one, which
        // leaves out everything above it. This overwrites those entries of globalPose.
        if (parent >= 0)
            global[parent] = xform();
        global[frame] = local[frame];
        // Covers nodes between the two bones too, and picks up translations changed by earlier
        // rounds.
        ComputeGlobalChain(skeleton, localPose, globalPose, moved, frame);
        const BoneAxes* axes = GetBoneAxes(skeleton, frame);
        const float4 post = axes != nullptr ? axes->m_PostRotation : float4(0, 0, 0, 1);
        // The value is scaled to the avatar and by the frame bone's scale, then turned into its
        // axes. With human scale 0.5, unit scale and no rotation, (0, 1, 0) moves the bone by 0.5
        // in y.
        const float4 offset = quatRotate(quatNormalize(quatMul(global[frame].q, post)),
            mul(global[frame].s, body.m_HumanScale * pose.m_TDoFArray[i]));
        global[moved].t = global[moved].t + offset;
        // Only the moved bone's local transform is rewritten; its children follow through the
        // hierarchy.
        ComputeLocalChain(skeleton, globalPose, localPose, moved, moved);
    }
}
