/*
 * Checks the physics module through its IPhysics interface and through the script objects that
 * stand for native ones. The fixture empties the probe script's shared counters before a test and
 * builds bodies with gravity off. State goes in through the module, the native body or the kit's
 * scene, and script objects are read by casting an object's managed wrapper to its script class.
 * The contact test takes the longest path: a frame delivers a queued kit pair as a record, which
 * the installed builder turns into a collision object for the script's handler.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Tests/RaisedClassName.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/ContactReports.h"
#include "Runtime/Physics3D/Physics3DRegistration.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsModule.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/ScriptBindings/PhysicsManagedTypes.h"
#include "Runtime/Physics3D/Tests/CollisionProbeScript.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace
{
// The cast goes through void*, so nothing checks it: T has to be the script class that matches the
// object's native class, or fields would be read at the wrong offsets.
template<class T> T* ScriptSide(Object* object)
{
    return static_cast<T*>(static_cast<void*>(GetManagedWrapper(object)));
}

// Turns a script vector into the native type so that both sides can be compared with the native
// operator==.
Vector3f FromScript(const RadirEngine::Vector3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

class PhysicsModuleTest : public Physics3DTest
{
protected:
    void SetUp() override
    {
        Physics3DTest::SetUp();
        // The probe keeps its results in statics that outlive a test, so without this reset a
        // collision entered in one test would be counted in the next.
        CollisionProbe::s_Entered.clear();
        CollisionProbe::s_Exits = 0;
    }
    // Each object gets its own body, so tests can dereference GetAttachedRigidbody() on the
    // returned collider. Gravity is off so that it adds no velocity during a frame.
    TestCollider& BodyWithCollider(const char* name)
    {
        Radir::GameObject& gameObject = MakeGameObject(name);
        AddBody(gameObject).m_UseGravity = 0;
        return AddCollider(gameObject);
    }
    // Looks the module up on each call instead of keeping a pointer, so it stays right after a
    // test destroys and creates the module again. A module must be published when this is called.
    IPhysics& Module()
    {
        IPhysics* physics = GetIPhysics();
        EXPECT_NE(physics, nullptr);
        return *physics;
    }
};
} // namespace

TEST_F(PhysicsModuleTest, TheModuleIsPublishedAtInitialisationAndFreedWithoutItsDestructor)
{
    ASSERT_NE(dynamic_cast<PhysicsModule*>(GetIPhysics()), nullptr);
    // Destroying unpublishes the module, and a second destroy with none published must be
    // harmless. The module is created again because the rest of the test calls through it.
    DestroyPhysicsModule();
    EXPECT_EQ(GetIPhysics(), nullptr);
    DestroyPhysicsModule();
    CreatePhysicsModule();
    ASSERT_NE(GetIPhysics(), nullptr);
    // FreeMemory has to accept null as well as a block from the global operator new; the size of
    // the block does not matter here.
    Module().FreeMemory(nullptr);
    Module().FreeMemory(::operator new(24));
    // The gravity is written to the manager and read through the module, which shows that the
    // module reports the manager's current value.
    Manager().m_Gravity = Vector3f(0.0f, -3.0f, 1.0f);
    EXPECT_EQ(Module().GetGravity(), Vector3f(0.0f, -3.0f, 1.0f));
}

TEST_F(PhysicsModuleTest, StateWritesCheckTheRotationButApplyTheRestAndKeepFrozenAxes)
{
    Rigidbody& body = AddBody(MakeGameObject("networked"));
    // The quaternion (0, 0, 0, 2) has length 2, so the rotation is refused with one logged error,
    // while position and both velocities must still be applied.
    RigidbodyState state {Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.0f, 0.0f, 2.0f), Vector3f(4.0f, 5.0f, 6.0f),
        Vector3f(0.5f, 0.25f, 0.125f)};
    Module().SetRigidbodyState(body, state);
    EXPECT_EQ(CountLogged("Rotation quaternions must be unit length."), 1);
    RigidbodyState read {};
    Module().GetRigidbodyState(body, read);
    EXPECT_EQ(read.position, state.position);
    EXPECT_EQ(read.rotation, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)) << "the bad rotation is not applied";
    EXPECT_EQ(read.velocity, state.velocity);
    EXPECT_EQ(read.angularVelocity, state.angularVelocity);
    EXPECT_EQ(Module().GetRigidbodyVelocity(body), state.velocity);

    body.SetConstraints(4); // position y frozen
    // This rotation passes the length check: 0.6 * 0.6 + 0.8 * 0.8 = 1. The state still asks for a
    // y velocity of 5, which the frozen axis must turn into 0 while x and z go through.
    state.rotation = Quaternionf(0.0f, 0.6f, 0.0f, 0.8f);
    Module().SetRigidbodyState(body, state);
    Module().GetRigidbodyState(body, read);
    EXPECT_EQ(read.velocity, Vector3f(4.0f, 0.0f, 6.0f));
    EXPECT_EQ(read.rotation, state.rotation);
}

TEST_F(PhysicsModuleTest, ManagedCollisionIsSeenFromTheReceivingSide)
{
    TestCollider& first = BodyWithCollider("first");
    TestCollider& second = BodyWithCollider("second");
    ContactPairRecord record;
    record.body0 = first.GetAttachedRigidbody();
    // Only side 0 has a body in the record, so the two viewing directions must give different
    // results for m_Rigidbody.
    record.body1 = nullptr; // a static side keeps its body null
    record.collider0 = &first;
    record.collider1 = &second;
    record.totalImpulse = Vector3f(0.0f, 3.0f, 0.0f);
    record.relativeVelocity = Vector3f(1.0f, -2.0f, 0.0f);
    ContactPointRecord points[3];
    for (int i = 0; i < 3; ++i)
    {
        points[i].collider0 = &first;
        // The last point has no second collider, which must show up as instance ID 0 instead of
        // failing.
        points[i].collider1 = i == 2 ? nullptr : &second;
        points[i].point = Vector3f(float(i), 0.0f, 0.0f);
        points[i].normal = Vector3f(0.0f, 1.0f, 0.0f);
        record.AppendPoint(&points[i]);
    }
    // Unflipped, the receiver is side 0 and the script sees side 1 as the other: second as
    // collider and a null body. Flipped, it sees first and its body. The relative velocity is
    // negated for the unflipped view, so (1, -2, 0) reads as (-1, 2, 0), and is passed as stored
    // for the flipped one. The impulse is the same in both.
    for (bool flipped : {false, true})
    {
        SCOPED_TRACE(flipped);
        record.flipped = flipped;
        auto* collision
            = static_cast<RadirEngine::Collision*>(static_cast<void*>(Module().CreateManagedCollision(record)));
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(FromScript(collision->m_Impulse), record.totalImpulse);
        EXPECT_EQ(
            FromScript(collision->m_RelativeVelocity), flipped ? record.relativeVelocity : -record.relativeVelocity);
        EXPECT_EQ(collision->m_Rigidbody, flipped ? ScriptSide<RadirEngine::Rigidbody>(record.body0) : nullptr);
        EXPECT_EQ(collision->m_Collider, ScriptSide<RadirEngine::Collider>(flipped ? &first : &second));
        ASSERT_NE(collision->m_Contacts, nullptr);
        ASSERT_EQ(collision->m_Contacts->GetLength(), 3u);
        for (uint32_t i = 0; i < 3; ++i)
        {
            const RadirEngine::ContactPoint& point = (*collision->m_Contacts)[i];
            EXPECT_EQ(FromScript(point.m_Point), points[i].point);
            // Normals change sign the other way round from the velocity: as stored when unflipped,
            // negated when flipped.
            EXPECT_EQ(FromScript(point.m_Normal), flipped ? Vector3f(0.0f, -1.0f, 0.0f) : Vector3f(0.0f, 1.0f, 0.0f));
            const int32_t side0 = int32_t(first.GetInstanceID());
            const int32_t side1 = i == 2 ? 0 : int32_t(second.GetInstanceID());
            // "This" is the receiving side, so the two IDs swap with the flag. For the third point
            // the 0 moves from the other collider to this one when flipped.
            EXPECT_EQ(point.m_ThisColliderInstanceID, flipped ? side1 : side0);
            EXPECT_EQ(point.m_OtherColliderInstanceID, flipped ? side0 : side1);
        }
    }
    // The array is declared after the record and so is destroyed before it; emptying the list
    // leaves the record with no pointers into it.
    record.firstPoint = record.lastPoint = nullptr;
    record.pointCount = 0;
    EXPECT_NE(GetPhysicsManagedTypes().controllerColliderHit, nullptr);
    EXPECT_EQ(GetPhysicsManagedTypes().clothSphereColliderPair, nullptr) << "no such script class: silently null";
}

TEST_F(PhysicsModuleTest, ACollisionIsBuiltOnlyForAHandlerThatTakesIt)
{
    TestCollider& first = BodyWithCollider("first");
    TestCollider& second = BodyWithCollider("second");
    CoreString error;
    // Only first carries the probe, so one side alone receives messages and the collision it sees
    // must name second.
    ASSERT_NE(AddComponent(first.GetGameObject(), MonoBehaviour::kClassID,
                  ScriptingClassFromName("", "", "CollisionProbe"), &error),
        nullptr)
        << error.c_str();
    physx::PxContactPairPoint point;
    point.position = physx::PxVec3(0.0f, 1.0f, 0.0f);
    point.normal = physx::PxVec3(0.0f, 1.0f, 0.0f);
    physx::PxContactPairHeader header;
    header.actors[0] = first.GetAttachedRigidbody()->GetActor();
    header.actors[1] = second.GetAttachedRigidbody()->GetActor();
    physx::PxContactPair pair;
    pair.shapes[0] = first.m_Shape;
    pair.shapes[1] = second.m_Shape;
    // The pair refers to the local point by address, so the point has to stay in scope until the
    // frame below has delivered the contact.
    pair.contactStream = &point;
    pair.contactCount = 1;
    // With these event bits a single frame produces both an enter and an exit, as the counts below
    // check.
    pair.events = 4 | 16;
    GetPhysicsScene()->queueContactPair(header, pair);

    // Static so that the lambda can use it without a capture, since a capturing lambda would not
    // convert to a plain function pointer. It is set to 0 separately because a static initialiser
    // runs once, even if the test is repeated in one process.
    static int built;
    built = 0;
    SetManagedCollisionBuilder(
        [](const void* record)
        {
            ++built;
            return GetIPhysics()->CreateManagedCollision(*static_cast<const ContactPairRecord*>(record));
        });
    Frame(0.02);
    ASSERT_EQ(CollisionProbe::s_Entered.size(), 1u);
    EXPECT_EQ(CollisionProbe::s_Exits, 1);
    EXPECT_EQ(built, 1) << "the exit handler takes no argument";
    RadirEngine::Collision* collision = CollisionProbe::s_Entered[0];
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->m_Collider, ScriptSide<RadirEngine::Collider>(&second));
    ASSERT_EQ(collision->m_Contacts->GetLength(), 1u);
    EXPECT_EQ(FromScript((*collision->m_Contacts)[0].m_Point), Vector3f(0.0f, 1.0f, 0.0f));
    // The builder is installed globally, so the module's own function is put back for whatever
    // runs next.
    SetManagedCollisionBuilder(&BuildManagedCollisionThroughModule);
}

TEST_F(PhysicsModuleTest, ScriptCallsReadTheBodyAndRaiseForADestroyedSelf)
{
    TestCollider& collider = BodyWithCollider("body");
    Rigidbody& body = *collider.GetAttachedRigidbody();
    body.SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    auto* script = ScriptSide<RadirEngine::Rigidbody>(&body);
    EXPECT_EQ(FromScript(script->get_velocity()), Vector3f(1.0f, 2.0f, 3.0f));
    // The same wrapper must come back for the same body, so the pointers are compared and not just
    // the contents.
    EXPECT_EQ(ScriptSide<RadirEngine::Collider>(&collider)->get_attachedRigidbody(), script);

    Radir::GameObject& lone = MakeGameObject("lone");
    TestCollider& alone = AddCollider(lone);
    // A live collider with no body returns null; only a destroyed self raises, as checked next.
    EXPECT_EQ(ScriptSide<RadirEngine::Collider>(&alone)->get_attachedRigidbody(), nullptr);

    // The wrapper is fetched while the collider is still alive, because it is looked up from the
    // native object. It then stays in hand as a script reference whose native side is gone.
    auto* stale = ScriptSide<RadirEngine::Collider>(&alone);
    DestroyObjectWithChecks(&alone, true);
    EXPECT_EQ(
        RaisedClassName([](void* self) { static_cast<RadirEngine::Collider*>(self)->get_attachedRigidbody(); }, stale),
        "System.NullReferenceException");
    // The velocity getter is checked on its own because it resolves self as a Rigidbody, not as a
    // Collider.
    Rigidbody& doomed = AddBody(MakeGameObject("doomed"));
    auto* staleBody = ScriptSide<RadirEngine::Rigidbody>(&doomed);
    DestroyObjectWithChecks(&doomed, true);
    EXPECT_EQ(
        RaisedClassName([](void* self) { static_cast<RadirEngine::Rigidbody*>(self)->get_velocity(); }, staleBody),
        "System.NullReferenceException");
}
