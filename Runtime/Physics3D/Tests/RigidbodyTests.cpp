/*
 * Checks how a Rigidbody turns its settings into the state of its kit actor: mass, forces,
 * rotation, inertia, constraints, kinematic targets and root motion. The tests set a value on the
 * body, then read both the body and the actor behind GetActor(), since a value that is right in
 * one could be missing in the other. Some write fields, shapes or stored data directly to get past
 * the setters, then call the method that has to bring things back in line. Numbers are chosen so
 * that the expected result can be worked out by hand.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>

namespace
{
// Stands in for a body saved in layout version 1, where one bool froze the whole rotation. It
// reports the type name "Rigidbody", and the field names and their order form the stored layout,
// so changing them changes what the real body is asked to read.
struct RigidbodyVersion1
{
    static const char* GetTypeString() { return "Rigidbody"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(mass, "m_Mass");
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        // Pads the stream after the one-byte bool, so that what follows would start on an aligned
        // offset.
        transfer.Align();
    }
    float mass = 3.0f;
    bool freezeRotation = true;
};
} // namespace

TEST_F(Physics3DTest, MassIsClampedIntoItsRange)
{
    Rigidbody& body = AddBody(MakeGameObject("mass"));
    // The range runs from 1e-7 to 1e9: zero and negative masses rise to the lower end, 1e12 drops
    // to the upper one, and 2.5 passes unchanged.
    const std::pair<float, float> cases[] = {{0.0f, 1e-7f}, {-5.0f, 1e-7f}, {1e12f, 1e9f}, {2.5f, 2.5f}};
    for (auto [set, stored] : cases)
    {
        body.SetMass(set);
        EXPECT_FLOAT_EQ(body.m_Mass, stored) << set;
        EXPECT_FLOAT_EQ(body.GetActor()->getMass(), stored) << set;
    }
    // Writing the field skips the clamp in SetMass, as loaded data could; CheckConsistency has to
    // apply the same lower limit.
    body.m_Mass = 0.0f;
    body.CheckConsistency();
    EXPECT_FLOAT_EQ(body.m_Mass, 1e-7f);
}

TEST_F(Physics3DTest, VersionOneFreezeRotationGivesAllRotationConstraints)
{
    Rigidbody& body = AddBody(MakeGameObject("old"));
    RigidbodyVersion1 old;
    ReadStoredLayout(body, old);
    // 112 is 16 + 32 + 64, the three rotation bits. The second read with the flag off must give 0,
    // so the earlier bits are replaced and not kept.
    EXPECT_EQ(body.m_Constraints, 112);
    EXPECT_FLOAT_EQ(body.m_Mass, 3.0f);
    old.freezeRotation = false;
    ReadStoredLayout(body, old);
    EXPECT_EQ(body.m_Constraints, 0);
}

TEST_F(Physics3DTest, ForcesReachTheKitOnlyAsForcesAndImpulses)
{
    Rigidbody& body = AddBody(MakeGameObject("pushed"));
    body.SetMass(2.0f);
    // A reference to the actor's own record, so each AddForce shows up here without fetching it
    // again.
    const physx::PxRigidDynamic::ForceCall& call = body.GetActor()->getLastForceCall();
    // The kit is handed only two modes, so the mass is multiplied in beforehand where the mode
    // ignores it. With mass 2, an acceleration or velocity change of (1, 2, 3) arrives as (2, 4,
    // 6), while a force or impulse arrives unscaled. The unknown mode 7 is treated as a plain
    // force.
    struct
    {
        int mode;
        float scale;
        physx::PxForceMode kitMode;
    } const cases[] = {
        {kForceModeAcceleration, 2.0f, physx::PxForceMode::eFORCE},
        {kForceModeVelocityChange, 2.0f, physx::PxForceMode::eIMPULSE},
        {kForceModeImpulse, 1.0f, physx::PxForceMode::eIMPULSE},
        {kForceModeForce, 1.0f, physx::PxForceMode::eFORCE},
        {7, 1.0f, physx::PxForceMode::eFORCE},
    };
    for (const auto& c : cases)
    {
        body.AddForce(Vector3f(1.0f, 2.0f, 3.0f), c.mode);
        EXPECT_EQ(call.force, physx::PxVec3(c.scale, 2.0f * c.scale, 3.0f * c.scale)) << c.mode;
        EXPECT_EQ(call.mode, c.kitMode) << c.mode;
    }
    // Copied by value, since call.count itself would change with any further call.
    const int calls = call.count;
    body.AddForce(Vector3f(0.0f, 0.0f, 0.0f), kForceModeImpulse);
    body.SetIsKinematic(true);
    body.AddForce(Vector3f(1.0f, 0.0f, 0.0f), kForceModeImpulse);
    EXPECT_EQ(call.count, calls) << "a zero force and any force on a kinematic body are dropped";
}

TEST_F(Physics3DTest, RotationsMustBeUnitAndTensorsPositive)
{
    Rigidbody& body = AddBody(MakeGameObject("turned"));
    // Two equal components of s give a quaternion of length 1.02, which is too far from 1 and
    // leaves the identity in place.
    const float s = 1.02f / std::sqrt(2.0f);
    body.SetRotation(Quaternionf(0.0f, s, 0.0f, s));
    EXPECT_EQ(CountLogged("Rotation quaternions must be unit length."), 1);
    EXPECT_EQ(body.GetRotation(), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    // Length 1.005 is within the tolerance. The value is stored as given and not normalised, so y
    // reads back as k.
    const float k = 1.005f / std::sqrt(2.0f);
    body.SetRotation(Quaternionf(0.0f, k, 0.0f, k));
    EXPECT_EQ(CountLogged("Rotation quaternions must be unit length."), 1);
    EXPECT_FLOAT_EQ(body.GetRotation().y, k);
    // Comparisons with NaN are false, so a check that only asks whether the error is too large
    // would let this through. The second log entry shows that it is refused.
    body.SetRotation(Quaternionf(NAN, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(CountLogged("Rotation quaternions must be unit length."), 2);

    ASSERT_TRUE(body.HasAutomaticTensor());
    body.SetInertiaTensor(Vector3f(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(CountLogged("Inertia tensor must be larger then zero in all coordinates."), 1);
    // Even the refused tensor turns the automatic one off, while the actor keeps its (1, 1, 1).
    EXPECT_FALSE(body.HasAutomaticTensor());
    EXPECT_EQ(body.GetActor()->getMassSpaceInertiaTensor(), physx::PxVec3(1.0f, 1.0f, 1.0f));
    body.SetInertiaTensor(Vector3f(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(body.GetActor()->getMassSpaceInertiaTensor(), physx::PxVec3(2.0f, 3.0f, 4.0f));
}

TEST_F(Physics3DTest, KinematicTransformChangeWithMask17MovesOnlyTheTarget)
{
    Radir::GameObject& object = MakeGameObject("kinematic");
    Rigidbody& body = AddBody(object);
    body.SetIsKinematic(true);
    // Starts with no target pending, so that the flag checked below can only come from the calls
    // in this test.
    body.m_KinematicTargetFlags = 0;
    const physx::PxTransform pose = body.GetActor()->getGlobalPose();
    // Moves the Transform first, then calls TransformChanged by hand, so the test picks the mask.
    object.GetTransform()->SetPositionAndRotationSilently(
        Vector3f(4.0f, 5.0f, 6.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));

    body.TransformChanged(16);
    physx::PxTransform target;
    EXPECT_FALSE(body.GetActor()->getKinematicTarget(target)) << "mask 16 alone does nothing";

    // 17 is 16 plus bit 1. The new pose becomes the kinematic target and the actor itself stays
    // where it was until the step.
    body.TransformChanged(17);
    EXPECT_EQ(body.GetActor()->getGlobalPose().p, pose.p);
    ASSERT_TRUE(body.GetActor()->getKinematicTarget(target));
    EXPECT_EQ(target.p, physx::PxVec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(body.m_KinematicTargetFlags & 1, 1);

    // With the target pending, the step moves the actor and the write-back leaves the Transform.
    Frame(0.02);
    EXPECT_EQ(body.GetActor()->getGlobalPose().p, physx::PxVec3(4.0f, 5.0f, 6.0f));
}

TEST_F(Physics3DTest, ConstraintsWakeOnlyWhenABitIsCleared)
{
    Rigidbody& body = AddBody(MakeGameObject("frozen"));
    body.GetActor()->putToSleep();
    // Adding a constraint leaves the body asleep; going from 2 to 0 clears a bit, so motion may be
    // possible again and the body is woken.
    body.SetConstraints(2);
    EXPECT_TRUE(body.IsSleeping());
    body.SetConstraints(0);
    EXPECT_FALSE(body.IsSleeping());

    // Frozen axes take no velocity: position bits 2, 4, 8 and rotation bits 16, 32, 64.
    body.SetConstraints(2 | 32);
    body.SetVelocity(Vector3f(1.0f, 1.0f, 1.0f));
    body.SetAngularVelocity(Vector3f(1.0f, 1.0f, 1.0f));
    // Bit 2 freezes x for the linear velocity and bit 32 freezes y for the angular one, so each
    // vector loses a different component.
    EXPECT_EQ(body.GetVelocity(), Vector3f(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(body.GetAngularVelocity(), Vector3f(1.0f, 0.0f, 1.0f));
}

TEST_F(Physics3DTest, RootMotionWithFullGravityWeightKeepsTheVerticalVelocityAndAddsNoForce)
{
    Radir::GameObject& object = MakeGameObject("walker");
    Rigidbody& body = AddBody(object);
    body.SetVelocity(Vector3f(0.0f, -3.0f, 0.0f));
    const float inverseDelta = Time().GetInvDeltaTime();
    // The motion of one frame becomes a velocity by multiplying with the inverse delta: at 50
    // frames per second, 0.5 along x gives 25. At weight 1 the vertical motion of 1 is ignored and
    // y stays at -3.
    RootMotionRecord record {Vector3f(0.5f, 1.0f, 0.25f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0};
    const int forces = body.GetActor()->getLastForceCall().count;
    // The record travels by pointer, so the body can mark it as handled for the sender.
    MessageArgument argument = MessageArgument::Pointer(kMessageParameterRootMotion, &record);
    object.DispatchMessage(kAnimatorMoveBuiltin, argument);
    EXPECT_EQ(record.handled, 1);
    EXPECT_EQ(body.GetActor()->getLastForceCall().count, forces);
    EXPECT_NEAR(body.GetVelocity().x, 0.5f * inverseDelta, 1e-3f);
    EXPECT_NEAR(body.GetVelocity().y, -3.0f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().z, 0.25f * inverseDelta, 1e-3f);

    // Half the weight: half of gravity is cancelled by a force, half the motion taken vertically.
    record.handled = 0;
    record.gravityWeight = 0.5f;
    body.ApplyRootMotion(record);
    EXPECT_EQ(body.GetActor()->getLastForceCall().force, physx::PxVec3(0.0f, 9.81f * 0.5f, 0.0f));
    // The two vertical sources are blended by the weight: at 50 frames per second this is 0.5 * -3
    // + 0.5 * 1 * 50 = 23.5.
    EXPECT_NEAR(body.GetVelocity().y, 0.5f * -3.0f + 0.5f * inverseDelta, 1e-3f);
}

TEST_F(Physics3DTest, MassSpreadsOverSolidShapesAndKeepsWhatIsNotAutomatic)
{
    Radir::GameObject& gameObject = MakeGameObject("crate");
    Rigidbody& body = AddBody(gameObject);
    TestCollider& collider = AddCollider(gameObject);
    collider.m_Shape->setGeometry(physx::PxGeometryHolder::box(physx::PxVec3(1.0f, 2.0f, 3.0f)));
    // Geometry and pose go straight to the shape, so they are set before SetMass, which works out
    // the distribution again.
    collider.m_Shape->setLocalPose(physx::PxTransform(physx::PxVec3(0.0f, 1.0f, 0.0f), physx::PxQuat()));
    body.SetMass(3.0f);
    EXPECT_EQ(body.GetActor()->getMass(), 3.0f);
    EXPECT_EQ(body.GetActor()->getCMassLocalPose().p, physx::PxVec3(0.0f, 1.0f, 0.0f));
    const physx::PxVec3 tensor = body.GetActor()->getMassSpaceInertiaTensor();
    // For half extents (1, 2, 3) and mass 3 each axis is mass / 3 times the sum of the other two
    // squares: x = 4 + 9 = 13, y = 1 + 9 = 10, z = 1 + 4 = 5. The offset of the shape adds
    // nothing, because the centre of mass moved with it.
    EXPECT_FLOAT_EQ(tensor.x, 13.0f);
    EXPECT_FLOAT_EQ(tensor.y, 10.0f);
    EXPECT_FLOAT_EQ(tensor.z, 5.0f);

    body.SetCenterOfMass(Vector3f(0.0f, 0.0f, 2.0f));
    body.SetMass(6.0f);
    EXPECT_EQ(body.GetActor()->getCMassLocalPose().p, physx::PxVec3(0.0f, 0.0f, 2.0f)) << "a set centre stays";
    // Doubling the mass doubles the box's own 10 to 20. The set centre lies 2 away from the box
    // along z, so the parallel axis theorem adds 6 * 2 * 2 = 24, giving 44. The offset of 1 along
    // y does not count for the y axis.
    EXPECT_FLOAT_EQ(body.GetActor()->getMassSpaceInertiaTensor().y, 20.0f + 6.0f * 4.0f) << "about that centre";

    // Without a solid shape there is nothing to spread the mass over, so the tensor falls back to
    // (1, 1, 1). The flags change on the shape alone, hence the explicit update.
    collider.m_Shape->setFlags(physx::PxShape::kTriggerShape | physx::PxShape::kSceneQueryShape);
    body.UpdateMassDistribution();
    EXPECT_EQ(body.GetActor()->getMassSpaceInertiaTensor(), physx::PxVec3(1.0f, 1.0f, 1.0f)) << "triggers only";
}
