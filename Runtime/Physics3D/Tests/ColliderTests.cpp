/*
 * Checks what colliders put into the filter data of their shapes and how they react to messages,
 * steps and filter callbacks. Most tests put a test collider on a body and then read its shape or
 * the counters that the collider keeps. The filter functions are called directly with copies of
 * the filter data, from which they find their way back to the colliders, so later changes to a
 * collider count even for copies made earlier.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics3D/CollisionFilter.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"

TEST_F(Physics3DTest, LayerChangeRewritesWordZeroOfBothFilterDatas)
{
    Radir::GameObject& object = MakeGameObject("layered");
    Rigidbody& body = AddBody(object);
    TestCollider& collider = AddCollider(object);
    collider.interest = 1; // a script with "OnCollisionStay"
    // The object gathers the interests of its components here, so this has to follow the change of
    // `interest`; the report bits in word 0 come from it.
    object.UpdateMessageInterest();
    physx::PxShape& shape = *collider.m_Shape;
    ASSERT_EQ(shape.getActor(), body.GetActor());
    physx::PxFilterData data = shape.getSimulationFilterData();
    // A mark in the simulation data only. It shows that the layer change rewrites word 0 alone and
    // does not copy one filter data over the other.
    data.word2 = 0x44;
    shape.setSimulationFilterData(data);
    EXPECT_EQ(data.word0, 0x21C00u) << "the body's report bits above layer 0";

    object.SetLayer(9);
    object.DispatchMessage(kLayersChanged);
    const physx::PxFilterData simulation = shape.getSimulationFilterData();
    const physx::PxFilterData query = shape.getQueryFilterData();
    // The layer sits in the low bits below the report bits, so layer 9 gives 0x21C09.
    EXPECT_EQ(simulation.word0, 0x21C00u | 9);
    EXPECT_EQ(query.word0, simulation.word0);
    EXPECT_EQ(simulation.word2, 0x44u);
    EXPECT_EQ(query.word2, 0u) << "each keeps its own word 2";
    // The collider's address is split over words 1 and 3, and the layer change must leave both
    // halves intact.
    EXPECT_EQ(Collider::ReadAddress(query.word1, query.word3), &collider);
}

TEST_F(Physics3DTest, ForceRecreateNeedsAnActiveObjectAndAnEnabledCollider)
{
    Radir::GameObject& object = MakeGameObject("recreated");
    AddBody(object);
    TestCollider& collider = AddCollider(object);
    // Attaching the collider has already created its shape, so the count is taken relative to this
    // point.
    const int before = collider.created;
    object.DispatchMessage(kForceRecreateCollider);
    EXPECT_EQ(collider.created, before + 1);
    collider.m_Enabled = 0;
    object.DispatchMessage(kForceRecreateCollider);
    // Enabled again, so that only the inactive object can stop the next attempt. The final count
    // covers both refusals.
    collider.m_Enabled = 1;
    object.SetActive(false);
    collider.ForceRecreate();
    EXPECT_EQ(collider.created, before + 1);
}

TEST_F(Physics3DTest, IgnoreListsAreOneWay)
{
    Radir::GameObject& a = MakeGameObject("a");
    Radir::GameObject& b = MakeGameObject("b");
    AddBody(a);
    AddBody(b);
    TestCollider& first = AddCollider(a);
    TestCollider& second = AddCollider(b);
    first.IgnoreCollider(&second);
    EXPECT_TRUE(first.IgnoresCollider(&second));
    EXPECT_FALSE(second.IgnoresCollider(&first));
    const physx::PxFilterData da = first.m_Shape->getSimulationFilterData();
    const physx::PxFilterData db = second.m_Shape->getSimulationFilterData();
    uint16_t flags = 0;
    EXPECT_EQ(SimulationFilterShader(0, da, 0, db, flags, nullptr, 0), kFilterSuppress);
    // With the arguments swapped only the second collider's list would matter, and that one is
    // empty, so the pair passes.
    EXPECT_EQ(SimulationFilterShader(0, db, 0, da, flags, nullptr, 0), 0);
}

TEST_F(Physics3DTest, WriteBackSendsTheVelocityToObjectsThatAskForIt)
{
    Radir::GameObject& asking = MakeGameObject("asking", Vector3f(0.0f, 5.0f, 0.0f));
    Radir::GameObject& quiet = MakeGameObject("quiet", Vector3f(3.0f, 5.0f, 0.0f));
    Rigidbody& body = AddBody(asking);
    AddBody(quiet);
    TestCollider& listener = AddCollider(asking);
    TestCollider& other = AddCollider(quiet);
    // Only this collider asks for the velocity; the other one sits on an equally moving body and
    // must hear nothing.
    listener.interest = 0x20;
    asking.UpdateMessageInterest();
    Frame(0.02);
    ASSERT_EQ(listener.heardVelocities.size(), 1u);
    EXPECT_EQ(listener.heardVelocities[0], body.GetVelocity());
    EXPECT_TRUE(other.heardVelocities.empty());

    // Releasing the actor tells the shape's collider and puts the shape on the new actor.
    const int lost = listener.lostActor;
    // The body gets a new actor while the collider keeps its shape.
    body.Create(false);
    EXPECT_EQ(listener.lostActor, lost + 1);
    EXPECT_EQ(listener.m_Shape->getActor(), body.GetActor());
}

TEST_F(Physics3DTest, PendingShapeErrorsAreReportedWithTheHierarchyPathAtTheNextStep)
{
    Radir::GameObject& root = MakeGameObject("Level");
    Radir::GameObject& crate = MakeGameObject("Crate", Vector3f(0.0f, 0.0f, 0.0f), root.GetTransform());
    AddBody(crate);
    TestCollider& collider = AddCollider(crate);
    Manager().AddPendingShapeError("The shape is broken.", collider);
    EXPECT_TRUE(Entries().empty());
    // Errors wait in a queue until the fixed update, which adds the path from the root down and
    // then empties the queue, so the second call logs nothing.
    Manager().FixedUpdate();
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].message, "The shape is broken. Scene hierarchy path \"Level/Crate\"");
    EXPECT_TRUE(Entries()[0].error);
    Manager().FixedUpdate();
    EXPECT_EQ(Entries().size(), 1u) << "reported once";
}

TEST_F(Physics3DTest, WheelRaysSkipTheirOwnVehicleAndWhatContactsWouldSkip)
{
    Radir::GameObject& a = MakeGameObject("wheel");
    Radir::GameObject& b = MakeGameObject("ground");
    AddBody(a);
    AddBody(b);
    TestCollider& wheel = AddCollider(a);
    TestCollider& ground = AddCollider(b);
    const physx::PxFilterData query = wheel.m_Shape->getQueryFilterData();
    const physx::PxFilterData shape = ground.m_Shape->getQueryFilterData();
    EXPECT_EQ(WheelRaycastPreFilter(query, shape), kWheelQueryBlock);

    physx::PxFilterData ownVehicle = query;
    // The upper 16 bits of word 2 tell vehicles apart. With 3 on both sides the ray passes
    // through; with 4 on the shape it is blocked.
    ownVehicle.word2 = (3u << 16) | 0x4;
    physx::PxFilterData sameVehicle = shape;
    sameVehicle.word2 = 3u << 16;
    EXPECT_EQ(WheelRaycastPreFilter(ownVehicle, sameVehicle), kWheelQueryNoHit);
    sameVehicle.word2 = 4u << 16;
    EXPECT_EQ(WheelRaycastPreFilter(ownVehicle, sameVehicle), kWheelQueryBlock) << "another vehicle";

    // Empty filter data holds a null address, so there is no collider to ask and the result is no
    // hit.
    EXPECT_EQ(WheelRaycastPreFilter(physx::PxFilterData {}, shape), kWheelQueryNoHit) << "no collider on the query";
    physx::PxFilterData noContacts = shape;
    noContacts.word2 = 0x10;
    EXPECT_EQ(WheelRaycastPreFilter(query, noContacts), kWheelQueryNoHit);
    wheel.IgnoreCollider(&ground);
    // `query` was copied before the ignore entry was made, but it carries the collider's address,
    // so the current list is consulted.
    EXPECT_EQ(WheelRaycastPreFilter(query, shape), kWheelQueryNoHit);
    // The list is emptied so that only the layer matrix can cause the last result; both objects
    // are on layer 0, whose row is then cleared.
    wheel.m_IgnoredColliders.clear();
    Manager().m_LayerCollisionMatrix[0] = 0;
    EXPECT_EQ(WheelRaycastPreFilter(query, shape), kWheelQueryNoHit);
}
