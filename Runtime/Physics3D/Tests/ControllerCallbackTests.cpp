/*
 * Checks the filter that decides whether two character controllers collide, the report that
 * collects controller hits for scripts, and the tie between the controller manager and the main
 * scene. The callbacks are called directly, with no controller being moved. Controllers and their
 * shapes belong to the fixture, which collects them as they are made and releases them when the
 * test ends.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/ControllerFilterCallback.h"
#include "Runtime/Physics3D/ControllerHitReport.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"

#include <vector>

namespace
{
class ControllerCallbackTest : public Physics3DTest
{
protected:
    void TearDown() override
    {
        // Controllers are released before the shapes they were created from, and both before the
        // base fixture's own tear-down.
        for (physx::PxController* controller : m_Controllers)
            controller->release();
        for (physx::PxShape* shape : m_Shapes)
            GetPhysicsSDK()->releaseShape(shape);
        // The hit report is global and its records hold raw collider pointers, so none may outlast
        // this test's objects.
        GetControllerHitReport().Clear();
        Physics3DTest::TearDown();
    }
    // A controller owned by a test collider on a game object of the layer; its shape's filter
    // data name that collider but layer 0, so only the owner's layer can keep two apart.
    physx::PxController& Controller(int layer, TestCollider*& owner)
    {
        Radir::GameObject& gameObject = MakeGameObject("walker");
        gameObject.SetLayer(layer);
        owner = &AddCollider(gameObject);
        physx::PxShape* shape = GetPhysicsSDK()->createShape();
        physx::PxFilterData data;
        data.word0 = 0;
        // The collider's address is split over words 1 and 3, which is how the filter gets from a
        // shape back to its collider.
        Collider::WriteAddress(owner, data.word1, data.word3);
        shape->setQueryFilterData(data);
        physx::PxController* controller = GetControllerManager()->createController(physx::PxTransform(), *shape);
        controller->userData = owner;
        m_Controllers.push_back(controller);
        m_Shapes.push_back(shape);
        return *controller;
    }
    std::vector<physx::PxController*> m_Controllers;
    std::vector<physx::PxShape*> m_Shapes;
};
} // namespace

TEST_F(ControllerCallbackTest, ControllersCollideByTheirOwnersLayersThenTheirShapes)
{
    TestCollider* ownerA = nullptr;
    TestCollider* ownerB = nullptr;
    physx::PxController& a = Controller(3, ownerA);
    physx::PxController& b = Controller(5, ownerB);
    EXPECT_TRUE(GetControllerFilterCallback().filter(a, b));
    // Owner a is on layer 3 and owner b on layer 5, so bit 5 of row 3 decides for this pair; the
    // other bits of the row are left alone.
    Manager().m_LayerCollisionMatrix[3] &= ~(1u << 5);
    EXPECT_FALSE(GetControllerFilterCallback().filter(a, b));
    // The bit is set again so that the next refusal can come only from the ignored pair of
    // colliders.
    Manager().m_LayerCollisionMatrix[3] |= 1u << 5;

    ownerA->IgnoreCollider(ownerB);
    EXPECT_FALSE(GetControllerFilterCallback().filter(a, b)) << "the shapes' colliders ignore each other";
}

TEST_F(ControllerCallbackTest, HitsAreKeptOnlyForGameObjectsThatHearThem)
{
    TestCollider* deaf = nullptr;
    physx::PxController& quiet = Controller(0, deaf);
    TestCollider* listening = nullptr;
    physx::PxController& heard = Controller(0, listening);
    CoreString error;
    // The script has a handler for controller hits, and that makes this game object a listener.
    // Its body is empty because the test reads the report's records, not the script.
    ASSERT_NE(AddComponent(listening->GetGameObject(), MonoBehaviour::kClassID,
                  ScriptingClassFromName("", "", "CollisionProbe"), &error),
        nullptr)
        << error.c_str();
    Radir::GameObject& wallObject = MakeGameObject("wall");
    AddBody(wallObject);
    TestCollider& wall = AddCollider(wallObject);
    ASSERT_NE(wall.m_Shape, nullptr);
    physx::PxControllerShapeHit hit;
    hit.controller = &quiet;
    hit.shape = wall.m_Shape;
    // The position is narrowed to float on its way into the record; the third coordinate checks
    // that a very large value comes through as well.
    hit.worldPos = {1.25, 2.5, 1e10};
    hit.worldNormal = physx::PxVec3(0.0f, 1.0f, 0.0f);
    hit.dir = physx::PxVec3(0.0f, -1.0f, 0.0f);
    hit.length = 0.5f;
    // The quiet controller's game object has no script, so its hit must be dropped when it is
    // reported and not later, when messages would be sent.
    GetControllerHitReport().onShapeHit(hit);
    EXPECT_TRUE(GetControllerHitReport().GetRecords().empty());

    hit.controller = &heard;
    GetControllerHitReport().onShapeHit(hit);
    physx::PxControllersHit bump;
    bump.controller = &heard;
    // The other side need not listen: what counts is that the controller that moved belongs to a
    // listener.
    bump.other = &quiet;
    GetControllerHitReport().onControllerHit(bump);
    const dynamic_array<ControllerHitRecord>& records = GetControllerHitReport().GetRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].other, &wall);
    EXPECT_EQ(records[0].point, Vector3f(1.25f, 2.5f, 1e10f));
    EXPECT_EQ(records[0].moveDirection, Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(records[0].moveLength, 0.5f);
    EXPECT_EQ(records[1].other, deaf) << "the other controller's owner";
}

TEST_F(ControllerCallbackTest, TheControllerManagerFollowsTheMainScene)
{
    ASSERT_NE(GetControllerManager(), nullptr);
    EXPECT_EQ(&GetControllerManager()->getScene(), GetPhysicsScene());
    // A controller manager is created for one scene. After the scene is replaced, the old manager
    // would still refer to the released one, so a new manager must come with the new scene.
    ReleasePhysicsScene();
    CreatePhysicsScene(false);
    ASSERT_NE(GetControllerManager(), nullptr);
    EXPECT_EQ(&GetControllerManager()->getScene(), GetPhysicsScene());
}
