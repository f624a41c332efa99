/*
 * These tests drive the script-side Physics.Raycast and RaycastAll and compare what comes back
 * with the native scene. Each test that casts first places gravity-free spheres through one
 * fixture helper, so the expected distances can be worked out by hand. Between them they pin down
 * the registered call names, the scaling of the direction to unit length, the refusal of near-zero
 * directions, and the copying of many hits into a script array. Collider references in the results
 * are compared by the address of their managed wrapper.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "ScriptApi/Physics/Physics.h"

#include <limits>
#include <vector>

namespace
{
using RadirEngine::Physics;
using RadirEngine::Vector3;
using ScriptTrigger = RadirEngine::QueryTriggerInteraction;

const float kFar = std::numeric_limits<float>::infinity();

class ScriptRaycastTest : public Physics3DTest
{
protected:
    // Builds a body with a sphere shape and puts the pose straight on the kit actor, so no
    // simulation step is needed before a cast. Gravity is off so that the sphere keeps its place.
    // The radius goes to the kit shape directly and leaves the collider's own geometry field as it
    // was.
    TestCollider& Sphere(float radius, const Vector3f& position)
    {
        Radir::GameObject& gameObject = MakeGameObject("sphere", position);
        Rigidbody& body = AddBody(gameObject);
        body.m_UseGravity = 0;
        TestCollider& collider = AddCollider(gameObject);
        collider.m_Shape->setGeometry(physx::PxGeometryHolder::sphere(radius));
        body.GetActor()->setGlobalPose(
            physx::PxTransform(physx::PxVec3(position.x, position.y, position.z), physx::PxQuat()));
        return collider;
    }
};

// Returns a plain address because the script collider type and the native one are unrelated types
// that can only be compared as void pointers.
void* ManagedOf(Object* object)
{
    return GetManagedWrapper(object);
}
} // namespace

TEST_F(ScriptRaycastTest, BothScriptNamesResolve)
{
    EXPECT_NE(managed::InternalCalls::Resolve(
                  "RadirEngine.Physics::INTERNAL_CALL_Internal_Raycast(RadirEngine.Vector3&,RadirEngine.Vector3&,"
                  "RadirEngine.RaycastHit&,System.Single,System.Int32,RadirEngine.QueryTriggerInteraction)"),
        nullptr);
    EXPECT_NE(managed::InternalCalls::Resolve(
                  "RadirEngine.Physics::INTERNAL_CALL_RaycastAll(RadirEngine.Vector3&,RadirEngine.Vector3&,"
                  "System.Single,System.Int32,RadirEngine.QueryTriggerInteraction)"),
        nullptr);
}

TEST_F(ScriptRaycastTest, TheDirectionIsMadeUnitAndTheHitNamesTheManagedCollider)
{
    // The sphere spans z from -6 to -4, so a ray from the origin meets it after 4 units. The
    // direction below has length 10; used unscaled, it would give a distance other than 4.
    TestCollider& sphere = Sphere(1.0f, Vector3f(0, 0, -5));
    RadirEngine::RaycastHit hit {};
    ASSERT_TRUE(Physics::Raycast(Vector3 {0, 0, 0}, Vector3 {0, 0, -10}, &hit, kFar, -1, ScriptTrigger::UseGlobal));
    EXPECT_NEAR(hit.m_Distance, 4.0f, 1e-4f) << "distances are along the unit direction";
    EXPECT_NEAR(hit.m_Point.z, -4.0f, 1e-4f);
    ASSERT_NE(ManagedOf(&sphere), nullptr);
    EXPECT_EQ(static_cast<void*>(hit.m_Collider), ManagedOf(&sphere));
    EXPECT_EQ(int32_t(hit.m_FaceID), -1) << "a sphere is no triangle mesh";
    // 3.5 falls short of the surface at 4. Were the limit multiplied by the direction's length it
    // would reach 35 and hit.
    EXPECT_FALSE(Physics::Raycast(Vector3 {0, 0, 0}, Vector3 {0, 0, -10}, &hit, 3.5f, -1, ScriptTrigger::UseGlobal))
        << "the distance is in world units too";
    EXPECT_EQ(hit.m_Collider, nullptr) << "the collider is cleared before the cast";
    EXPECT_NEAR(hit.m_Distance, 4.0f, 1e-4f) << "a miss leaves the rest of the record";

    // Just above the cut-off still names a direction.
    EXPECT_TRUE(Physics::Raycast(Vector3 {0, 0, 0}, Vector3 {0, 0, -2e-5f}, &hit, kFar, -1, ScriptTrigger::UseGlobal));
}

TEST_F(ScriptRaycastTest, ADirectionTooShortToNameARayLeavesTheSceneUntouched)
{
    Sphere(1.0f, Vector3f(0, 0, 5));
    // The manager's result vector still holding this cast shows that no later query ran.
    const dynamic_array<RaycastHit>& kept = Manager().RaycastAll(
        Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), -1, QueryTriggerInteraction::kUseGlobal, kFar);
    ASSERT_EQ(kept.size(), 1u);
    // Lengths 0, 1e-5 and 1e-6 are all refused, while the test above accepts 2e-5, so the cut-off
    // lies from 1e-5 up to below 2e-5. The last entry also points away from the sphere.
    const Vector3 shortDirections[] = {{0, 0, 0}, {0, 0, 1e-5f}, {0, 0, -1e-6f}};
    for (const Vector3& direction : shortDirections)
    {
        SCOPED_TRACE(direction.z);
        RadirEngine::RaycastHit hit {};
        // Marker values: the distance must survive the refused cast, while the non-null collider,
        // which is never followed here, must be cleared.
        hit.m_Distance = -3.0f;
        hit.m_Collider = reinterpret_cast<RadirEngine::Collider*>(&hit);
        EXPECT_FALSE(Physics::Raycast(Vector3 {0, 0, 0}, direction, &hit, kFar, -1, ScriptTrigger::UseGlobal));
        EXPECT_EQ(hit.m_Collider, nullptr);
        EXPECT_EQ(hit.m_Distance, -3.0f);
        RadirEngine::RaycastHitArray* all
            = Physics::RaycastAll(Vector3 {0, 0, 0}, direction, kFar, -1, ScriptTrigger::UseGlobal);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->GetLength(), 0u);
        EXPECT_EQ(kept.size(), 1u);
    }
}

TEST_F(ScriptRaycastTest, AllHitsPastTheKitBufferComeBackInTheKitsOrderAsScriptRecords)
{
    // Added far to near, so the kit's order is not the order of distance.
    const int count = 300;
    std::vector<TestCollider*> colliders;
    // The sphere at index i sits at x = 300 - i, so index 0 is at 300 and index 299 at 1. With
    // radius 0.25 and a spacing of 1 they never overlap, and the ray meets each one separately.
    for (int i = count; i > 0; --i)
        colliders.push_back(&Sphere(0.25f, Vector3f(float(i), 0, 0)));
    RadirEngine::RaycastHitArray* all
        = Physics::RaycastAll(Vector3 {0, 0, 0}, Vector3 {3, 0, 0}, kFar, -1, ScriptTrigger::UseGlobal);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetLength(), uint32_t(count));
    for (int i = 0; i < count; ++i)
    {
        const RadirEngine::RaycastHit& hit = (*all)[i];
        ASSERT_EQ(static_cast<void*>(hit.m_Collider), ManagedOf(colliders[size_t(i)])) << i;
        // The near surface lies a radius before the centre: index 0 gives 300 - 0.25 = 299.75 and
        // index 299 gives 0.75.
        EXPECT_NEAR(hit.m_Distance, float(count - i) - 0.25f, 1e-3f) << i;
        EXPECT_EQ(int32_t(hit.m_FaceID), -1) << i;
    }
    // All spheres are on the positive x side, so this cast finds nothing, and the result must be
    // an empty array and not null.
    RadirEngine::RaycastHitArray* none
        = Physics::RaycastAll(Vector3 {0, 0, 0}, Vector3 {-1, 0, 0}, kFar, -1, ScriptTrigger::UseGlobal);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0u);
}
