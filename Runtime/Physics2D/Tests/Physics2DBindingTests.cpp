/*
 * Checks the script side of 2D physics against the native objects behind it. Calls go in through
 * the RadirEngine classes, and the results are compared with the managed wrappers of the colliders
 * and bodies that the fixture made. The tests cover name lookup of internal calls, queries that
 * write into an array owned by the caller, and body calls on live and destroyed objects.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Tests/RaisedClassName.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <string>

namespace
{
using RadirEngine::Vector2;

// Goes through a void pointer because the wrapper's static type is not the script class. Nothing
// checks the cast, so T must match the class of the native object.
template<class T> T* Wrapper(Object* object)
{
    return static_cast<T*>(static_cast<void*>(GetManagedWrapper(object)));
}

template<class E> managed::ArrayOf<E>* NewArray(uint32_t length)
{
    return managed::ArrayOf<E>::New(int64_t(length));
}

class Physics2DBinding : public Physics2DTest
{
protected:
    // Has no Rigidbody2D, so the collider stays put. The default box is one unit wide: placed at x
    // = 3, its near face is at 2.5.
    Collider2D& StaticBox(const char* name, const Vector3f& position)
    {
        return Add<BoxCollider2D>(MakeGameObject(name, position));
    }
};
} // namespace

TEST_F(Physics2DBinding, EveryScriptNameOfTheTwentyFourResolves)
{
    // Each entry spells out the full signature, parameter types included. Long names are split
    // into adjacent literals that the compiler joins.
    const char* const names[] = {
        "RadirEngine.Physics2D::INTERNAL_get_gravity(RadirEngine.Vector2&)",
        "RadirEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(RadirEngine.Vector2&,RadirEngine.Vector2&,System.Single,"
        "System.Int32,System.Single,System.Single,RadirEngine.RaycastHit2D&)",
        "RadirEngine.Physics2D::INTERNAL_CALL_RaycastNonAlloc(RadirEngine.Vector2&,RadirEngine.Vector2&,"
        "RadirEngine.RaycastHit2D[],System.Single,System.Int32,System.Single,System.Single)",
        "RadirEngine.Physics2D::INTERNAL_CALL_CircleCastNonAlloc(RadirEngine.Vector2&,System.Single,RadirEngine."
        "Vector2&,"
        "RadirEngine.RaycastHit2D[],System.Single,System.Int32,System.Single,System.Single)",
        "RadirEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(RadirEngine.Ray&,System.Single,System.Int32)",
        "RadirEngine.Physics2D::INTERNAL_CALL_OverlapCircleNonAlloc(RadirEngine.Vector2&,System.Single,"
        "RadirEngine.Collider2D[],System.Int32,System.Single,System.Single)",
        "RadirEngine.Rigidbody2D::INTERNAL_get_position(RadirEngine.Vector2&)",
        "RadirEngine.Rigidbody2D::INTERNAL_set_position(RadirEngine.Vector2&)",
        "RadirEngine.Rigidbody2D::get_rotation()",
        "RadirEngine.Rigidbody2D::INTERNAL_CALL_MovePosition(RadirEngine.Rigidbody2D,RadirEngine.Vector2&)",
        "RadirEngine.Rigidbody2D::INTERNAL_CALL_MoveRotation(RadirEngine.Rigidbody2D,System.Single)",
        "RadirEngine.Rigidbody2D::INTERNAL_get_velocity(RadirEngine.Vector2&)",
        "RadirEngine.Rigidbody2D::INTERNAL_set_velocity(RadirEngine.Vector2&)",
        "RadirEngine.Rigidbody2D::get_gravityScale()",
        "RadirEngine.Rigidbody2D::set_gravityScale(System.Single)",
        "RadirEngine.Rigidbody2D::Sleep()",
        "RadirEngine.Rigidbody2D::set_simulated(System.Boolean)",
        "RadirEngine.Rigidbody2D::INTERNAL_CALL_AddForce(RadirEngine.Rigidbody2D,RadirEngine.Vector2&,"
        "RadirEngine.ForceMode2D)",
        "RadirEngine.Collider2D::get_attachedRigidbody()",
        "RadirEngine.AnchoredJoint2D::INTERNAL_get_anchor(RadirEngine.Vector2&)",
        "RadirEngine.AnchoredJoint2D::INTERNAL_set_connectedAnchor(RadirEngine.Vector2&)",
        "RadirEngine.SpringJoint2D::set_distance(System.Single)",
        "RadirEngine.SpringJoint2D::set_dampingRatio(System.Single)",
        "RadirEngine.SpringJoint2D::set_frequency(System.Single)",
    };
    // A missing comma would silently join two names into one; the fixed count of 24 turns that
    // into a compile error.
    static_assert(sizeof(names) / sizeof(names[0]) == 24);
    for (const char* name : names)
        EXPECT_NE(managed::InternalCalls::Resolve(name), nullptr) << name;
}

TEST_F(Physics2DBinding, NonAllocatingQueriesFillTheArrayInPlaceWithWrappers)
{
    Collider2D& box = StaticBox("box", Vector3f(3.0f, 0.0f, 0.0f));
    auto* hits = NewArray<RadirEngine::RaycastHit2D>(2);
    // The return value is the number of hits written, here 1 although the array has room for 2.
    ASSERT_EQ(RadirEngine::Physics2D::RaycastNonAlloc(Vector2 {0.0f, 0.0f}, Vector2 {1.0f, 0.0f}, hits, 10.0f, -1), 1);
    EXPECT_EQ(static_cast<void*>((*hits)[0].m_Collider), GetManagedWrapper(&box));
    // From the origin to the near face of the box: 3 - 0.5 = 2.5.
    EXPECT_NEAR((*hits)[0].m_Distance, 2.5f, 1e-4f);
    // The slot past the returned count keeps its empty value.
    EXPECT_EQ((*hits)[1].m_Collider, nullptr);

    // An array of length 0 and a null array both give 0 even though the ray would hit the box, and
    // neither raises an exception.
    EXPECT_EQ(RadirEngine::Physics2D::RaycastNonAlloc(
                  Vector2 {0.0f, 0.0f}, Vector2 {1.0f, 0.0f}, NewArray<RadirEngine::RaycastHit2D>(0), 10.0f, -1),
        0);
    EXPECT_EQ(
        RadirEngine::Physics2D::RaycastNonAlloc(Vector2 {0.0f, 0.0f}, Vector2 {1.0f, 0.0f}, nullptr, 10.0f, -1), 0)
        << "a null array holds nothing";
    EXPECT_EQ(
        RadirEngine::Physics2D::CircleCastNonAlloc(Vector2 {0.0f, 0.0f}, 0.5f, Vector2 {1.0f, 0.0f}, hits, 10.0f, -1),
        1);
    EXPECT_EQ(RadirEngine::Physics2D::CircleCastNonAlloc(
                  Vector2 {0.0f, 0.0f}, 0.5f, Vector2 {1.0f, 0.0f}, nullptr, 10.0f, -1),
        0);

    const RadirEngine::RaycastHit2D nearest
        = RadirEngine::Physics2D::Raycast(Vector2 {0.0f, 0.0f}, Vector2 {1.0f, 0.0f}, 10.0f, -1);
    EXPECT_EQ(static_cast<void*>(nearest.m_Collider), GetManagedWrapper(&box));
    // The result is held as const, so the transform is asked of a copy that can be modified.
    RadirEngine::RaycastHit2D copy = nearest;
    EXPECT_EQ(static_cast<void*>(copy.GetHitTransform()), GetManagedWrapper(box.GetGameObject().GetTransform()))
        << "no rigid body: the collider's transform";
    // Casting away from the box finds nothing. A miss is a hit value with a null collider, and its
    // transform is null as well.
    RadirEngine::RaycastHit2D miss
        = RadirEngine::Physics2D::Raycast(Vector2 {0.0f, 0.0f}, Vector2 {-1.0f, 0.0f}, 10.0f, -1);
    EXPECT_EQ(miss.m_Collider, nullptr);
    EXPECT_EQ(miss.GetHitTransform(), nullptr);
}

TEST_F(Physics2DBinding, NonAllocatingQueriesAllocateNothingManagedOnceWrappersExist)
{
    // The boxes sit at x = 2, 4 and 6, within reach of all three queries.
    for (int i = 0; i < 3; ++i)
        StaticBox(("box" + std::to_string(i)).c_str(), Vector3f(2.0f + 2.0f * float(i), 0.0f, 0.0f));
    // Both arrays are made before the measurement and have 4 slots for 3 results, so no query is
    // cut short.
    auto* hits = NewArray<RadirEngine::RaycastHit2D>(4);
    auto* colliders = NewArray<RadirEngine::Collider2D*>(4);
    auto queryAll = [&]
    {
        int found
            = RadirEngine::Physics2D::RaycastNonAlloc(Vector2 {0.0f, 0.0f}, Vector2 {1.0f, 0.0f}, hits, 10.0f, -1);
        found += RadirEngine::Physics2D::CircleCastNonAlloc(
            Vector2 {0.0f, 0.0f}, 0.5f, Vector2 {1.0f, 0.0f}, hits, 10.0f, -1);
        // Centre 4 and radius 3 cover x from 1 to 7, which takes in all three boxes; three queries
        // with 3 results each make the 9 expected below.
        found += RadirEngine::Physics2D::OverlapCircleNonAlloc(Vector2 {4.0f, 0.0f}, 3.0f, colliders, -1);
        return found;
    };
    ASSERT_EQ(queryAll(), 9) << "the first calls make the colliders' wrappers";
    // Read only after the first round, so the arrays and wrappers are already counted and the 100
    // rounds that follow must add nothing.
    const size_t before = managed::Heap::GetThreadAllocatedBytes();
    for (int frame = 0; frame < 100; ++frame)
        EXPECT_EQ(queryAll(), 9);
    EXPECT_EQ(managed::Heap::GetThreadAllocatedBytes(), before);
}

TEST_F(Physics2DBinding, OverlapCircleFillsAShortArrayWithTheFirstFound)
{
    Collider2D* boxes[5];
    // All five boxes overlap the circle, but each lies one unit deeper in z than the one before.
    for (int i = 0; i < 5; ++i)
        boxes[i] = &StaticBox(("box" + std::to_string(i)).c_str(), Vector3f(0.1f * float(i), 0.0f, float(i)));
    auto* results = NewArray<RadirEngine::Collider2D*>(3);
    // The result is capped at the array's length: 3, not the 5 that overlap. The slots hold boxes
    // 0, 1 and 2, those with the lowest z.
    ASSERT_EQ(RadirEngine::Physics2D::OverlapCircleNonAlloc(Vector2 {0.0f, 0.0f}, 1.0f, results, -1), 3);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<void*>((*results)[i]), GetManagedWrapper(boxes[i])) << "by depth";
}

TEST_F(Physics2DBinding, RayIntersectionWithoutHitsIsAnEmptyArray)
{
    RadirEngine::Ray ray {};
    ray.m_Origin = RadirEngine::Vector3 {0.0f, 0.0f, -10.0f};
    ray.m_Direction = RadirEngine::Vector3 {0.0f, 0.0f, 1.0f};
    // With no collider in the scene yet, the result must still be an array, so a script can read
    // its length without a null check.
    RadirEngine::RaycastHit2DArray* none = RadirEngine::Physics2D::GetRayIntersectionAll(ray, INFINITY, -1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0u);
    // The ray starts at z = -10 and runs along z, so it passes through a box at the origin.
    Collider2D& box = StaticBox("box", Vector3f(0.0f, 0.0f, 0.0f));
    RadirEngine::RaycastHit2DArray* one = RadirEngine::Physics2D::GetRayIntersectionAll(ray, INFINITY, -1);
    ASSERT_EQ(one->GetLength(), 1u);
    EXPECT_EQ(static_cast<void*>((*one)[0].m_Collider), GetManagedWrapper(&box));
}

TEST_F(Physics2DBinding, BodyCallsReachTheBodyAndADestroyedOneRaises)
{
    Radir::GameObject& object = MakeGameObject("body", Vector3f(1.0f, 2.0f, 0.0f));
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    auto* script = Wrapper<RadirEngine::Rigidbody2D>(&body);
    EXPECT_EQ(script->get_position().x, 1.0f);
    script->set_velocity(Vector2 {3.0f, 0.0f});
    EXPECT_EQ(body.GetVelocity().x, 3.0f);
    // Switched off first, so that the raw call below has something to change.
    script->set_simulated(false);
    EXPECT_FALSE(body.IsSimulated());
    // Calls the native entry directly, because a C++ bool could not carry the value 2. The name is
    // given without its parameter list here and still resolves.
    reinterpret_cast<void (*)(managed::Object*, uint8_t)>(
        managed::InternalCalls::Resolve("RadirEngine.Rigidbody2D::set_simulated"))(script, 2);
    EXPECT_TRUE(body.IsSimulated()) << "any non-zero byte";
    script->Sleep();
    EXPECT_TRUE(body.IsSleeping());

    Radir::GameObject& gone = MakeGameObject("gone");
    Rigidbody2D& doomed = Add<Rigidbody2D>(gone);
    // The wrapper is fetched while the body is alive. It outlasts the native body, as a reference
    // held by a script would.
    auto* stale = Wrapper<RadirEngine::Rigidbody2D>(&doomed);
    DestroyObjectWithChecks(&doomed, true);
    // The lambda captures nothing and gets the wrapper as its argument. The helper returns the
    // class name of the exception that was raised, which must be the null reference one.
    EXPECT_EQ(RaisedClassName([](void* wrapper) { static_cast<RadirEngine::Rigidbody2D*>(wrapper)->Sleep(); }, stale),
        "System.NullReferenceException");
}
