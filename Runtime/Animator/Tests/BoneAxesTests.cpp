/*
 * Checks the mapping between a bone's DoF lanes and its rotation in both directions, the fast
 * trigonometric functions, and the swing alignment. SingleBone builds a one-node skeleton and pose
 * that point back into the object itself, so a test can change its axes, node or element in place
 * and call the functions with nothing to rebuild. Expected rotations come from a case table or
 * from quaternion products written out in the test.
 */
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanVectorMath.h"
#include "Runtime/Animator/Tests/BoneRotationCases.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"
#include "Runtime/Animator/Tests/HumanRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using namespace animrt::math;

// One node with a limit frame of the given kind, the frames and limits of the scipy cases.
struct SingleBone
{
    SkeletonNode node {-1, 0};
    BoneAxes axes {};
    Skeleton skeleton {};
    xform element;
    SkeletonPose pose {};

    explicit SingleBone(int32_t kind, const float* sign = nullptr)
    {
        axes.m_PreRotation = float4(kBoneCasePre[0], kBoneCasePre[1], kBoneCasePre[2], kBoneCasePre[3]);
        axes.m_PostRotation = float4(kBoneCasePost[0], kBoneCasePost[1], kBoneCasePost[2], kBoneCasePost[3]);
        axes.m_Sign = sign != nullptr ? float4(sign[0], sign[1], sign[2], 1) : float4(1, 1, 1, 1);
        // Kind 3 takes its lanes as radians; limits of 1 make its inverse give them back.
        axes.m_Minimum = kind == 3 ? float4(-1, -1, -1, 0)
                                   : float4(kBoneCaseMinimum[0], kBoneCaseMinimum[1], kBoneCaseMinimum[2], 0);
        axes.m_Maximum
            = kind == 3 ? float4(1, 1, 1, 0) : float4(kBoneCaseMaximum[0], kBoneCaseMaximum[1], kBoneCaseMaximum[2], 0);
        axes.m_Kind = kind;
        skeleton.m_NodeCount = 1;
        // This and the pointers below lead to the object's own members. A copy would still refer
        // to the original, which is why copying is deleted.
        skeleton.m_Node.Set(&node);
        skeleton.m_AxesCount = 1;
        skeleton.m_AxesArray.Set(&axes);
        pose.m_Count = 1;
        pose.m_X.Set(&element);
    }
    SingleBone(const SingleBone&) = delete;
};

void ExpectSameRotation(const float4& actual, const float4& expected, float tolerance, const std::string& what)
{
    // q and -q are one rotation.
    const float sign = dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    ExpectFloat4Near(sign * actual, expected, what.c_str(), tolerance);
}

TEST(BoneAxes, DoFToRotationAgreesWithScipyAndRoundTrips)
{
    for (const BoneRotationCase& c : kBoneRotationCases)
    {
        const std::string what = "kind " + std::to_string(c.kind) + " dof " + std::to_string(c.dof[0]) + " "
            + std::to_string(c.dof[1]) + " " + std::to_string(c.dof[2]) + " sign y " + std::to_string(c.sign[1]);
        SingleBone bone(c.kind, c.sign);
        // The 0.75 in the fourth lane must not matter: the way back returns 0 there.
        const float4 dof(c.dof[0], c.dof[1], c.dof[2], 0.75f);
        BoneDoFToRotation(bone.skeleton, bone.pose, dof, 0);
        ExpectSameRotation(
            bone.element.q, float4(c.expected[0], c.expected[1], c.expected[2], c.expected[3]), 3e-4f, what);
        // The fast sine carries a few ten-thousandths into the way back, the cubic arc tangent of kind 3 a
        // few thousandths.
        const float4 back = BoneRotationToDoF(bone.skeleton, bone.pose, 0);
        ExpectFloat4Near(back, float4(c.dof[0], c.dof[1], c.dof[2], 0), what.c_str(), c.kind == 3 ? 6e-3f : 6e-4f);
    }
}

// Zero lanes give zero angles whatever the limits, so just the two frames are left. Kind 7 checks
// that a number outside 0 to 3 keeps to this as well.
TEST(BoneAxes, ZeroDoFGivesPreTimesConjugatePost)
{
    for (int32_t kind : {0, 1, 2, 3, 7})
    {
        SingleBone bone(kind);
        BoneDoFToRotation(bone.skeleton, bone.pose, float4(), 0);
        ExpectSameRotation(bone.element.q,
            quatNormalize(quatMul(bone.axes.m_PreRotation, quatConj(bone.axes.m_PostRotation))), 1e-6f,
            "kind " + std::to_string(kind));
    }
}

// Without a frame the lanes become the vector part beside a w of 1, then get normalized. The way
// back divides by w, which cancels the normalization.
TEST(BoneAxes, NodeWithoutAxesUsesTheVectorPart)
{
    SingleBone bone(0);
    bone.node.m_AxesIndex = -1;
    const float4 dof(0.2f, -0.4f, 0.1f, 0);
    BoneDoFToRotation(bone.skeleton, bone.pose, dof, 0);
    ExpectFloat4Near(bone.element.q, quatNormalize(float4(0.2f, -0.4f, 0.1f, 1)), "rotation");
    ExpectFloat4Near(BoneRotationToDoF(bone.skeleton, bone.pose, 0), dof, "back");
    // A zero w divides by 1e-6 instead.
    bone.element.q = float4(1, 0, 0, 0);
    EXPECT_FLOAT_EQ(BoneRotationToDoF(bone.skeleton, bone.pose, 0).x, 1e6f);
}

// The sign of the DoF picks the limit: -1 reaches the minimum of -0.5, +1 the maximum of 0.8. A
// limit of 0 gives angle 0. When the limit lies on the other side of 0, the DoF passes through
// unscaled, as -0.4 does against a minimum of 0.3.
TEST(BoneAxes, LimitMappingPerLane)
{
    // Twist lane limits {minimum, maximum}, a DoF, and the angle it must reach.
    const struct
    {
        const char* what;
        float minimum;
        float maximum;
        float dof;
        float angle;
    } cases[] = {
        {"-1 reaches the minimum", -0.5f, 0.8f, -1, -0.5f},
        {"+1 reaches the maximum", -0.5f, 0.8f, 1, 0.8f},
        {"minimum 0 stops negatives", 0, 0.8f, -0.7f, 0},
        {"maximum 0 stops positives", -0.5f, 0, 0.7f, 0},
        {"positive minimum passes negatives", 0.3f, 0.8f, -0.4f, -0.4f},
        {"negative maximum passes positives", -0.5f, -0.2f, 0.4f, 0.4f},
    };
    for (const auto& c : cases)
    {
        SingleBone bone(0);
        // With both frames set to identity the result is a plain turn about x, so the angle can be
        // read as twice atan2(x, w).
        bone.axes.m_PreRotation = bone.axes.m_PostRotation = float4(0, 0, 0, 1);
        bone.axes.m_Minimum.x = c.minimum;
        bone.axes.m_Maximum.x = c.maximum;
        BoneDoFToRotation(bone.skeleton, bone.pose, float4(c.dof, 0, 0, 0), 0);
        EXPECT_NEAR(2.0f * std::atan2(bone.element.q.x, bone.element.q.w), c.angle, 5e-4f) << c.what;
    }
}

TEST(BoneAxes, HalfAngleAtAQuarterTurnIsClampedShort)
{
    // Angles of pi and beyond wrap into [-pi, pi); a half angle of pi / 2 clamps to 1.5707954,
    // whose tangent is finite.
    const float tangent = fastSin(1.5707954f) / fastCos(1.5707954f);
    ASSERT_TRUE(std::isfinite(tangent));
    EXPECT_GT(std::fabs(tangent), 1e5f);
    for (float maximum : {3.1415927f, 6.2831855f + 3.1415927f})
    {
        SingleBone bone(0);
        bone.axes.m_PreRotation = bone.axes.m_PostRotation = float4(0, 0, 0, 1);
        // The DoF of 1 makes the angle equal to this maximum: half a turn, or one full turn more,
        // which must wrap to the same place.
        bone.axes.m_Maximum.x = maximum;
        BoneDoFToRotation(bone.skeleton, bone.pose, float4(1, 0, 0, 0), 0);
        const float4 q = bone.element.q;
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.w)) << maximum;
        EXPECT_NEAR(std::fabs(q.x), 1.0f, 1e-6f) << maximum;
        // The bound is relative because the tangent is huge here and a tiny change in q.w moves it
        // a lot. Absolute values allow the wrap to land on -pi or pi.
        EXPECT_NEAR(std::fabs(q.x / q.w), std::fabs(tangent), 1e-2f * std::fabs(tangent)) << maximum;
    }
}

TEST(BoneAxes, FastArcFunctionsFollowTheirPolynomials)
{
    const struct
    {
        float y;
        float x;
    } pairs[] = {{0, 1}, {1, 1}, {1, 0}, {-1, -1}, {0.3f, -2}, {-5, 0.5f}};
    // The pairs include (1, 0), where y / x would divide by zero, and points with negative x,
    // where atan(y / x) lands in the wrong half plane.
    for (const auto& p : pairs)
        EXPECT_NEAR(FastArcTangent2(p.y, p.x), std::atan2(p.y, p.x), 5e-3f) << p.y << " " << p.x;
    // The arc sine tops out at 1.57046, not pi / 2.
    EXPECT_FLOAT_EQ(FastArcSine(1.0f), 1.57046f);
    EXPECT_FLOAT_EQ(FastArcSine(-1.0f), -1.57046f);
    EXPECT_NEAR(FastArcSine(0.5f), std::asin(0.5f), 5e-4f);
    // The fast sine and cosine are the quarter-turn polynomial, to the last bits.
    for (float angle : {0.3f, 1.2f, -2.5f, 3.0f})
    {
        // The angle in turns. Taking its distance to the nearest whole turn from a quarter gives
        // an r with cos(angle) = sin(2 * pi * r): for 3.0, u is about 0.477 and r about -0.227,
        // hence a negative cosine.
        const float u = angle / 6.2831855f;
        const float r = 0.25f - std::fabs(u - std::nearbyint(u));
        const float r2 = r * r;
        EXPECT_NEAR(fastCos(angle), r * (6.2831855f - 41.283184f * r2 + 76.03546f * r2 * r2), 2e-7f) << angle;
    }
}

TEST(BoneAxes, AlignBoneSwingKeepsTwistAndTakesTheReferenceAxis)
{
    SingleBone bone(0);
    const float4 post = bone.axes.m_PostRotation;
    const float4 reference = quatNormalize(float4(0.1f, 0.3f, -0.2f, 1));
    // The reference twisted about its bone axis, then swung away about an axis across the bone.
    const float4 boneAxis = QuatXAxis(quatNormalize(quatMul(reference, post)));
    // A unit quaternion, since 0.2 squared is the 0.04 taken from w. It turns about the bone axis
    // and so leaves that axis where it is.
    const float4 twist(0.2f * boneAxis.x, 0.2f * boneAxis.y, 0.2f * boneAxis.z, std::sqrt(1 - 0.04f));
    const float4 twisted = quatMul(twist, reference);
    const float4 across = vecNormalize(vecCross(boneAxis, float4(0, 0, 1, 0)));
    const float4 swing = quatNormalize(float4(0.3f * across.x, 0.3f * across.y, 0.3f * across.z, 1));
    float4 rotation = quatNormalize(quatMul(swing, twisted));
    // The product applied the swing last. Removing it has to give back twisted, not reference;
    // copying the reference outright would lose the twist.
    AlignBoneSwing(bone.skeleton, reference, rotation, 0);
    ExpectSameRotation(rotation, twisted, 1e-5f, "aligned");
}
} // namespace
