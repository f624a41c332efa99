/*
 * Checks how a capsule collider turns its radius, height, direction and centre into the size and
 * pose that the physics kit uses. The first two tests call the collider's own calculations without
 * a body or a shape. The last builds a shape by hand, hangs it on a body's actor and drives it
 * through the physics module, so it has to undo those links itself at the end.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/Physics3D/CapsuleCollider.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"

namespace
{
class CapsuleColliderTest : public Physics3DTest
{
protected:
    CapsuleCollider& AddCapsule(Radir::GameObject& gameObject)
    {
        // The cast is unchecked; it holds because the object is created with CapsuleCollider's own
        // class ID.
        auto& capsule = *static_cast<CapsuleCollider*>(
            Object::CreateByClassID(CapsuleCollider::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AttachComponent(capsule);
        return capsule;
    }
};
} // namespace

TEST_F(CapsuleColliderTest, ScaledSizeTakesTheAxisScaleForTheHeightAndTheWiderOtherForTheRadius)
{
    Radir::GameObject& gameObject = MakeGameObject("capsule");
    gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    CapsuleCollider& capsule = AddCapsule(gameObject);
    capsule.m_Radius = 0.5f;
    capsule.m_Height = 2.0f;
    capsule.m_Direction = 1;
    // Along y the height scales by 3 and the radius by the larger of 2 and 1: radius 0.5 x 2 = 1,
    // straight length 2 x 3 - 2 x 1 = 4.
    EXPECT_EQ(capsule.GetScaledSize(Vector3f(1.0f, 1.0f, 1.0f)), Vector2f(1.0f, 4.0f));
    capsule.m_Height = 0.5f;
    // The length would be 0.5 x 3 - 2 = -0.5, so it stops at the floor of 1e-5.
    EXPECT_EQ(capsule.GetScaledSize(Vector3f(1.0f, 1.0f, 1.0f)), Vector2f(1.0f, 1e-5f));
    EXPECT_EQ(capsule.GetScaledSize(Vector3f(0.0f, 0.0f, 0.0f)), Vector2f(1e-5f, 1e-5f));
    capsule.m_Direction = 0;
    capsule.m_Height = 4.0f;
    // Along x the radius takes the 3 and the height the 2: 0.5 x 3 = 1.5 and 4 x 2 - 2 x 1.5 = 5.
    EXPECT_EQ(capsule.GetScaledSize(Vector3f(1.0f, 1.0f, 1.0f)), Vector2f(1.5f, 5.0f));
}

TEST_F(CapsuleColliderTest, PoseTurnsTheKitsXAxisOntoTheDirection)
{
    Radir::GameObject& gameObject = MakeGameObject("capsule", Vector3f(1.0f, 2.0f, 3.0f));
    CapsuleCollider& capsule = AddCapsule(gameObject);
    capsule.m_Center = Vector3f(0.0f, 1.0f, 0.0f);
    const Vector3f kitAxis(1.0f, 0.0f, 0.0f);
    // Directions 1 and 2 land on the negative axis, which fills the same space because a capsule
    // is symmetric about its centre.
    for (const auto& [direction, expected] :
        {std::pair {0, Vector3f(1, 0, 0)}, std::pair {1, Vector3f(0, -1, 0)}, std::pair {2, Vector3f(0, 0, -1)}})
    {
        capsule.m_Direction = direction;
        const Matrix4x4f pose = capsule.GetGlobalPose();
        EXPECT_TRUE(CompareApproximately(pose.MultiplyVector3(kitAxis), expected, 1e-6f)) << direction;
        EXPECT_EQ(pose.GetPosition(), Vector3f(1.0f, 3.0f, 3.0f));
    }
}

TEST_F(CapsuleColliderTest, TheModulesHeightSetterRewritesTheShapeEvenWhenTheHeightIsTheSame)
{
    Radir::GameObject& gameObject = MakeGameObject("capsule");
    gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    Rigidbody& body = AddBody(gameObject);
    CapsuleCollider& capsule = AddCapsule(gameObject);
    capsule.m_Radius = 0.5f;
    capsule.m_Height = 3.0f;
    physx::PxShape* shape = GetPhysicsSDK()->createShape();
    // These sizes differ from the collider's on purpose, so that a rewrite shows. The setter
    // subtracts the collider's scaled radius of 1, not this 0.25.
    shape->setGeometry(physx::PxGeometryHolder::capsule(0.25f, 7.0f));
    body.GetActor()->attachShape(*shape);
    capsule.m_Shape = shape;
    GetIPhysics()->SetCapsuleHeight(capsule, 3.0f);
    EXPECT_EQ(shape->getGeometry().halfHeight, 3.5f) << "(9 - 2) / 2";
    EXPECT_EQ(shape->getGeometry().radius, 0.25f) << "the radius stays as the shape had it";
    GetIPhysics()->SetCapsuleHeight(capsule, 5.0f);
    EXPECT_EQ(capsule.m_Height, 5.0f);
    EXPECT_EQ(shape->getGeometry().halfHeight, 6.5f);
    // The collider lets go of the shape first, so it holds no pointer to it after the release.
    capsule.m_Shape = nullptr;
    body.GetActor()->detachShape(*shape);
    GetPhysicsSDK()->releaseShape(shape);
}
