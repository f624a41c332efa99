/*
 * These tests check how sphere and capsule colliders turn their fields and Transform into kit
 * shapes, and which actor carries the shape. A test adds a collider, writes its fields directly,
 * calls ForceRecreate to build the shape from them, then inspects the shape or casts a ray down at
 * it. One group covers a collider under a Rigidbody, whose shape joins that body's actor; the
 * other covers colliders without a body, which get a static actor of their own. The radius and
 * centre helpers are also tested alone, without building a shape.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/CapsuleCollider.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/SphereCollider.h"

namespace
{
class SphereColliderTest : public Physics3DTest
{
protected:
    // Creates the component through the class registry, as the engine does, and attaches it to the
    // game object. Fields written afterwards need a ForceRecreate before the kit shape shows them.
    template<class Shape> Shape& Add(Radir::GameObject& gameObject)
    {
        auto& collider
            = *static_cast<Shape*>(Object::CreateByClassID(Shape::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AttachComponent(collider);
        return collider;
    }

    // Casts 100 units straight down against all layers and ignores triggers, so the hit's y is the
    // top surface of whatever lies below the origin.
    bool HitsDownFrom(const Vector3f& origin, RaycastHit& hit)
    {
        return Manager().Raycast(
            Ray(origin, Vector3f(0.0f, -1.0f, 0.0f)), hit, -1, QueryTriggerInteraction::kIgnore, 100.0f);
    }
};
} // namespace

TEST_F(SphereColliderTest, WorldRadiusTakesTheLargestWeightedScaleAndWorldCentreTheTransform)
{
    Radir::GameObject& gameObject = MakeGameObject("sphere", Vector3f(1.0f, 2.0f, 3.0f));
    gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, -3.0f, 1.0f));
    SphereCollider& sphere = Add<SphereCollider>(gameObject);
    sphere.m_Center = Vector3f(0.0f, 1.0f, 0.0f);
    struct Case
    {
        float radius;
        Vector3f weights;
        float expected;
    };
    // The scale is (2, -3, 1), and the largest absolute weighted axis counts. Weights of 1 give
    // 0.5 * 3 = 1.5; dropping y leaves x, so 0.5 * 2 = 1. A negative radius counts by its size,
    // and a zero radius or zero weights end at the floor of 1e-5.
    for (const Case& c : {Case {0.5f, {1, 1, 1}, 1.5f}, Case {0.5f, {1, 0, 1}, 1.0f}, Case {-0.5f, {1, 1, 1}, 1.5f},
             Case {0.5f, {0, 0, 0}, 1e-5f}, Case {0.0f, {1, 1, 1}, 1e-5f}})
    {
        sphere.m_Radius = c.radius;
        EXPECT_EQ(GetSphereWorldRadius(sphere, c.weights), c.expected) << c.radius << " " << c.weights.y;
    }
    // The centre keeps the sign of the scale, unlike the radius: y is 2 + (-3 * 1) = -1.
    EXPECT_EQ(GetSphereWorldCenter(sphere), Vector3f(1.0f, -1.0f, 3.0f));
}

TEST_F(SphereColliderTest, ShapeGoesOnTheBodyAboveAtItsOffsetWithTheColliderConventions)
{
    Radir::GameObject& root = MakeGameObject("root", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& body = AddBody(root);
    Radir::GameObject& child = MakeGameObject("child", Vector3f(2.0f, 5.0f, 0.0f), root.GetTransform());
    child.SetLayer(9);
    child.GetTransform()->SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    SphereCollider& sphere = Add<SphereCollider>(child);
    // The child's y scale of 2 makes the radius 0.25 * 2 = 0.5 and lifts the centre to y = 5 + 2 *
    // 1 = 7. The body stands at (0, 5, 0), so the shape's local position is (2, 2, 0), and a ray
    // from above meets it at 7 + 0.5 = 7.5.
    sphere.m_Radius = 0.25f;
    sphere.m_Center = Vector3f(0.0f, 1.0f, 0.0f);
    sphere.ForceRecreate();

    physx::PxShape* shape = sphere.m_Shape;
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getActor(), body.GetActor());
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &body);
    EXPECT_EQ(shape->userData, &sphere);
    EXPECT_EQ(shape->getGeometry().radius, 0.5f);
    EXPECT_EQ(ToVector3f(shape->getLocalPose().p), Vector3f(2.0f, 2.0f, 0.0f));
    const physx::PxFilterData words = shape->getQueryFilterData();
    // The low byte of word0 holds the layer, while word1 and word3 together hold the collider's
    // address, which is how a filter gets from a shape back to its collider.
    EXPECT_EQ(words.word0 & 0xFFu, 9u);
    EXPECT_EQ(Collider::ReadAddress(words.word1, words.word3), &sphere);

    RaycastHit hit;
    ASSERT_TRUE(HitsDownFrom(Vector3f(2.0f, 20.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_FLOAT_EQ(hit.point.y, 7.5f);

    // A re-created actor takes the shape over; the old actor is gone without it.
    body.Create(true);
    EXPECT_EQ(shape->getActor(), body.GetActor());
    EXPECT_EQ(body.GetActor()->getNbShapes(), 1u);
}

TEST_F(SphereColliderTest, WithoutABodyTheShapeHasAStaticActorOfItsOwnUntilTheColliderGoes)
{
    physx::PxScene& scene = *GetPhysicsScene();
    // Counted before the collider exists, so the checks below measure only what this collider
    // adds.
    const uint32_t statics = scene.getNbActors(1);
    Radir::GameObject& ground = MakeGameObject("ground", Vector3f(0.0f, 1.0f, 0.0f));
    CapsuleCollider& capsule = Add<CapsuleCollider>(ground);
    capsule.m_Radius = 0.5f;
    capsule.m_Height = 3.0f;
    // Direction 2 lays the capsule along z. The kit's half height leaves out the round caps: 3 / 2
    // - 0.5 = 1.
    capsule.m_Direction = 2;
    capsule.ForceRecreate();
    ASSERT_NE(capsule.m_Shape, nullptr);
    EXPECT_EQ(scene.getNbActors(1), statics + 1);
    EXPECT_EQ(capsule.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(capsule.m_Shape->getGeometry().type, physx::PxGeometryType::kCapsule);
    EXPECT_EQ(capsule.m_Shape->getGeometry().halfHeight, 1.0f);

    RaycastHit hit;
    // The capsule ends at z = 1 + 0.5 = 1.5, so z = 1.4 still meets a cap, which an upright
    // capsule of radius 0.5 would not reach. The later ray at x = 1 passes outside the radius.
    ASSERT_TRUE(HitsDownFrom(Vector3f(0.0f, 10.0f, 1.4f), hit)) << "the capsule lies along z";
    EXPECT_EQ(hit.collider, &capsule);
    EXPECT_FALSE(HitsDownFrom(Vector3f(1.0f, 10.0f, 0.0f), hit));

    // Re-creating moves the shape rather than leaving a second static behind.
    capsule.ForceRecreate();
    EXPECT_EQ(scene.getNbActors(1), statics + 1);
    // The capsule reference must not be used after this call; the checks that follow ask only the
    // scene.
    DestroyObjectWithChecks(&capsule, true);
    EXPECT_EQ(scene.getNbActors(1), statics);
    EXPECT_FALSE(HitsDownFrom(Vector3f(0.0f, 10.0f, 1.4f), hit));
}

// A collider without a body follows its Transform: moved, its static actor moves; scaled, its
// shape is sized again. The Transform's own change message brings it there.
TEST_F(SphereColliderTest, WithoutABodyTheShapeFollowsItsTransform)
{
    Radir::GameObject& sphereObject = MakeGameObject("sphere", Vector3f(0.0f, 0.0f, 0.0f));
    SphereCollider& sphere = Add<SphereCollider>(sphereObject);
    sphere.m_Radius = 0.5f;
    sphere.ForceRecreate();
    Radir::GameObject& capsuleObject = MakeGameObject("capsule", Vector3f(10.0f, 0.0f, 0.0f));
    CapsuleCollider& capsule = Add<CapsuleCollider>(capsuleObject);
    capsule.m_Radius = 0.5f;
    capsule.m_Height = 2.0f;
    capsule.ForceRecreate();
    ASSERT_NE(sphere.m_Shape, nullptr);
    ASSERT_NE(capsule.m_Shape, nullptr);

    RaycastHit hit;
    // No ForceRecreate follows from here on, so the Transform's change alone has to reach the kit.
    sphereObject.GetTransform()->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(HitsDownFrom(Vector3f(4.0f, 10.0f, 0.0f), hit)) << "the sphere moved";
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_FALSE(HitsDownFrom(Vector3f(0.0f, 10.0f, 0.0f), hit)) << "nothing is left where it was";

    capsuleObject.GetTransform()->SetPosition(Vector3f(10.0f, 3.0f, 0.0f));
    ASSERT_TRUE(HitsDownFrom(Vector3f(10.0f, 10.0f, 0.0f), hit)) << "the capsule moved";
    EXPECT_EQ(hit.collider, &capsule);
    // An upright capsule of height 2 centred at y = 3 has its top at 3 + 1 = 4; lying down it
    // would top out at 3.5.
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);

    sphereObject.GetTransform()->SetLocalScale(Vector3f(4.0f, 4.0f, 4.0f));
    // The scale of 4 turns the radius of 0.5 into 2, and the sphere still stands at x = 4 with its
    // top at y = 2.
    EXPECT_EQ(sphere.m_Shape->getGeometry().radius, 2.0f);
    ASSERT_TRUE(HitsDownFrom(Vector3f(4.0f, 10.0f, 0.0f), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}
