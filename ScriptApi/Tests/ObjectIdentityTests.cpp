/*
 * Checks when two script-side wrappers count as the same object, and what destroying and cloning
 * do to a wrapper. The comparison tests use handmade wrappers that carry just an instance id and a
 * null or non-null native pointer, so the table can pair live and dead objects freely. The
 * lifetime tests create real game objects, destroy or clone them, and then put the same comparison
 * operators to the surviving wrapper. Where a call is expected to raise, it runs inside
 * CatchManaged, which hands back the exception's class name and message for comparison.
 */
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Tests/SwitchBehaviour.h"

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace ObjectIdentityCases
{
using RadirEngine::Object;

// A wrapper as the native side leaves it: an instance id, and a native pointer or none.
Object* MakeWrapper(int32_t instanceID, bool live)
{
    // One shared dummy address serves as the native pointer of the live wrappers made here. Just
    // its being non-null matters: it points to an int, so these wrappers must not be passed to
    // calls that reach into the native object.
    static int s_NativeStandIn = 0;
    auto* wrapper = static_cast<Object*>(managed::NewObject(managed::ClassOf<Object>()));
    wrapper->instanceID = instanceID;
    wrapper->cachedPtr = live ? &s_NativeStandIn : nullptr;
    return wrapper;
}

// Names for operands, so that the case table can be plain constant data while the wrappers
// themselves are allocated inside the loop.
enum class Ref
{
    Null,
    Live7,
    OtherLive7, // a second wrapper bound to id 7
    Dead7,
    Live8,
    Dead8,
};

// Allocates a new wrapper on every non-null request. Live7 and OtherLive7 therefore differ in
// address and share the id 7, which is what shows that equality does not compare wrapper pointers.
Object* Make(Ref ref)
{
    switch (ref)
    {
    case Ref::Null: return nullptr;
    case Ref::Live7: return MakeWrapper(7, true);
    case Ref::OtherLive7: return MakeWrapper(7, true);
    case Ref::Dead7: return MakeWrapper(7, false);
    case Ref::Live8: return MakeWrapper(8, true);
    case Ref::Dead8: return MakeWrapper(8, false);
    }
    return nullptr;
}

struct EqualityCase
{
    Ref a;
    Ref b;
    bool equal;
};

// Runs each pair through both static operators, and through Equals where there is an object to
// call it on, so the three ways of comparing cannot drift apart.
TEST(ObjectIdentity, EqualityComparesIdsOfTwoWrappersAndLivenessAgainstNull)
{
    const EqualityCase cases[] = {
        {Ref::Null, Ref::Null, true},
        {Ref::Live7, Ref::OtherLive7, true},
        {Ref::Live7, Ref::Live8, false},
        // Liveness is not looked at between two wrappers: one destroyed object stays itself.
        {Ref::Dead7, Ref::Live7, true},
        {Ref::Dead7, Ref::Dead8, false},
        {Ref::Live7, Ref::Null, false},
        {Ref::Null, Ref::Live7, false},
        {Ref::Dead7, Ref::Null, true},
        {Ref::Null, Ref::Dead8, true},
    };
    for (const EqualityCase& c : cases)
    {
        Object* a = Make(c.a);
        Object* b = Make(c.b);
        // The trace prints enumerator positions, counted from Null as 0: "case 3 vs 1" is Dead7
        // against Live7.
        SCOPED_TRACE(testing::Message() << "case " << int(c.a) << " vs " << int(c.b));
        EXPECT_EQ(Object::op_Equality(a, b), c.equal);
        EXPECT_EQ(Object::op_Inequality(a, b), !c.equal);
        // Equals is a member call and needs an object on its left side; the static operators above
        // take null on either side.
        if (a != nullptr)
        {
            EXPECT_EQ(a->Equals(b), c.equal);
            // The bool conversion answers as the inequality against null does.
            EXPECT_EQ(Object::op_Implicit(a), Object::op_Inequality(a, nullptr));
        }
    }
}

// A string is not an Object, so Equals treats it like null: the live wrapper differs from it,
// while the dead one, which counts as null, equals it.
TEST(ObjectIdentity, EqualsWithAForeignObjectComparesAsNullAndHashIsTheId)
{
    Object* live = MakeWrapper(12, true);
    Object* dead = MakeWrapper(12, false);
    managed::String* text = managed::String::NewFromUTF8("twelve");
    EXPECT_FALSE(live->Equals(text));
    EXPECT_TRUE(dead->Equals(text));
    EXPECT_EQ(live->GetHashCode(), 12);
    EXPECT_FALSE(Object::op_Implicit(nullptr));
    // Unlike the bool conversion just above, which answers false for null, this call raises on a
    // null argument.
    const auto raised = ScriptApiTests::CatchManaged([] { Object::HasNativeObject(nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
}

TEST(ObjectLifetime, DestroyImmediateLeavesADeadWrapperWithItsId)
{
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    ASSERT_TRUE(Object::op_Implicit(gameObject)) << "the constructor binds a live object";
    // The id is kept from before the destruction, to compare with what the dead wrapper still
    // reports.
    const int32_t id = gameObject->GetInstanceID();
    ASSERT_NE(id, 0);
    managed::String* text = managed::String::NewFromUTF8("text");
    EXPECT_FALSE(gameObject->Equals(text));
    // A second wrapper under the same id, which keeps its non-null pointer when the game object is
    // destroyed. The last check compares dead with live and still expects equality, as the ids
    // match.
    Object* sameObject = MakeWrapper(id, true);

    Object::DestroyImmediate(gameObject, false);

    EXPECT_TRUE(Object::op_Equality(gameObject, nullptr));
    EXPECT_FALSE(Object::op_Inequality(gameObject, nullptr));
    EXPECT_FALSE(Object::op_Implicit(gameObject));
    EXPECT_EQ(gameObject->GetInstanceID(), id);
    EXPECT_EQ(gameObject->ToString()->ToUTF8(), "null");
    EXPECT_TRUE(gameObject->Equals(text));
    EXPECT_TRUE(Object::op_Equality(gameObject, sameObject));
}

TEST(ObjectLifetime, DestroyImmediateOfAGoneObjectReportsTheSecondDestruction)
{
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    // The first destruction happens before the capture starts, so the captured text belongs to the
    // second call alone.
    Object::DestroyImmediate(gameObject, false);
    testing::internal::CaptureStdout();
    Object::DestroyImmediate(gameObject, false);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable "
                       "or OnDestroy."),
        std::string::npos)
        << log;
}

TEST(ObjectLifetime, DestroySchedulesAndDisablesBehavioursNow)
{
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    // AddComponent works on the native object, so the pointer is taken out of the wrapper first.
    auto* native = static_cast<Radir::GameObject*>(gameObject->GetNativePointer());
    auto* behaviour = static_cast<Behaviour*>(
        AddComponent(*native, ScriptApiTests::SwitchBehaviour::kClassID, nullptr, nullptr));
    ASSERT_NE(behaviour, nullptr);
    ASSERT_TRUE(behaviour->GetEnabled());

    Object::Destroy(gameObject, 0.0f);

    EXPECT_TRUE(Object::op_Inequality(gameObject, nullptr)) << "Destroy only schedules";
    // Checked before the delayed calls run: the behaviour is already off while its game object
    // still exists. Moving RunDelayedCalls up would lose this distinction.
    EXPECT_FALSE(behaviour->GetEnabled());
    ScriptApiTests::RunDelayedCalls();
    EXPECT_TRUE(Object::op_Equality(gameObject, nullptr));
}

TEST(ObjectLifetime, DestroyOfNullOrOfAGoneObjectDoesNothing)
{
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    Object::DestroyImmediate(gameObject, false);
    // CatchManaged reports "(nothing raised)" as the class name when the body finishes normally,
    // so this comparison is the test for no exception.
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { Object::Destroy(gameObject, 0.0f); }).className, "(nothing raised)");
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { Object::Destroy(nullptr, 1.0f); }).className, "(nothing raised)");
}

TEST(ObjectLifetime, InstantiateRefusesNullAndADestroyedSource)
{
    const auto nullSource = ScriptApiTests::CatchManaged([] { Object::Instantiate<Object>(nullptr); });
    EXPECT_EQ(nullSource.className, "System.ArgumentException");
    EXPECT_EQ(nullSource.message, RadirEngine::kInstantiateNullMessage);
    const auto placed = ScriptApiTests::CatchManaged(
        [] { Object::InstantiatePlaced(nullptr, RadirEngine::Vector3 {}, RadirEngine::Quaternion {}); });
    EXPECT_EQ(placed.className, "System.ArgumentException");

    // The plain reference test lets a destroyed wrapper through; the internal call refuses it.
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    Object::DestroyImmediate(gameObject, false);
    // Same call as for null, yet a different exception: null gives an ArgumentException with a
    // fixed message, a destroyed source a NullReferenceException with an empty one.
    const auto destroyed = ScriptApiTests::CatchManaged([&] { Object::Instantiate(gameObject); });
    EXPECT_EQ(destroyed.className, "System.NullReferenceException");
    EXPECT_EQ(destroyed.message, "");
}

TEST(ObjectLifetime, InstantiateClonesUnderTheCloneName)
{
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    gameObject->set_name(managed::String::NewFromUTF8("Runner"));
    RadirEngine::GameObject* clone = Object::Instantiate(gameObject);
    ASSERT_TRUE(Object::op_Implicit(clone));
    EXPECT_NE(clone->GetInstanceID(), gameObject->GetInstanceID());
    EXPECT_EQ(clone->get_name()->ToUTF8(), "Runner(Clone)");
    // ToString of a live object adds the type name in parentheses to the object's name, so the
    // clone suffix and the type appear one after the other.
    EXPECT_EQ(clone->ToString()->ToUTF8(), "Runner(Clone) (RadirEngine.GameObject)");
    // The clone is an object of its own, with its own id, so it is destroyed separately from its
    // source.
    Object::DestroyImmediate(clone, false);
    Object::DestroyImmediate(gameObject, false);
}
} // namespace ObjectIdentityCases
