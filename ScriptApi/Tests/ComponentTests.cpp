/*
 * Checks how script components reach their game object, transform and sibling components, and what
 * scripts see when the native side is detached or destroyed. A managed wrapper and a native object
 * refer to each other, and the wrapper can outlive its native half. The cases therefore cover a
 * wrapper without a game object, a complete game object and a wrapper used after destruction.
 * Raised managed exceptions are captured by CatchManaged and compared by class name and message.
 */
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Tests/SwitchBehaviour.h"

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace ComponentApiCases
{
using RadirEngine::Object;

// A behaviour that belongs to no game object, with a wrapper bound to it.
struct DetachedBehaviour
{
    // Builds both halves by hand, since no game object is there to do it. The native object comes
    // first because the wrapper copies its instance ID and its address.
    DetachedBehaviour()
    {
        native = static_cast<Behaviour*>(::Object::CreateByClassID(
            ScriptApiTests::SwitchBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        wrapper = static_cast<RadirEngine::Behaviour*>(managed::NewObject(managed::ClassOf<RadirEngine::Behaviour>()));
        wrapper->instanceID = int32_t(native->GetInstanceID());
        wrapper->cachedPtr = native;
        // Completes the link in the other direction, from the native object to its wrapper.
        native->SetManagedWrapper(wrapper);
    }
    // Destroys just the native half; the wrapper is a managed object and isn't freed here.
    ~DetachedBehaviour() { DestroyObjectNow(native); }

    Behaviour* native;
    RadirEngine::Behaviour* wrapper;
};

TEST(ComponentApi, ADetachedComponentHasNoTransformAndForwardsNothing)
{
    DetachedBehaviour detached;
    const auto transform = ScriptApiTests::CatchManaged([&] { detached.wrapper->get_transform(); });
    EXPECT_EQ(transform.className, "RadirEngine.RadirException");
    EXPECT_EQ(transform.message, "The component is not attached to any game object!");
    // Asking for the game object gives null, whereas asking for the transform raises.
    EXPECT_EQ(detached.wrapper->get_gameObject(), nullptr);
    // Members that forward to the game object fail before any internal call.
    const auto forwarded = ScriptApiTests::CatchManaged(
        [&] { detached.wrapper->GetComponent(RadirEngine::TypeObjectOf<RadirEngine::Transform>()); });
    EXPECT_EQ(forwarded.className, "System.NullReferenceException");
    // The generic form answers null in the very state where the form taking a type object raises.
    EXPECT_EQ(detached.wrapper->GetComponent<RadirEngine::Transform>(), nullptr);
}

TEST(ComponentApi, GenericGetComponentFindsDerivedComponentsAndNullForMissingTypes)
{
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    RadirEngine::Transform* transform = gameObject->GetComponent<RadirEngine::Transform>();
    ASSERT_NE(transform, nullptr);
    // The lookup accepts derived classes: a request for the base Component finds the Transform.
    EXPECT_TRUE(Object::op_Equality(transform, gameObject->GetComponent<RadirEngine::Component>()));
    EXPECT_EQ(gameObject->GetComponent<RadirEngine::Behaviour>(), nullptr);
    EXPECT_EQ(transform->GetComponent<RadirEngine::Behaviour>(), nullptr);

    // Added through the native object, not through a script call, so the lookup below must come up
    // with a wrapper for a component that scripts haven't met yet.
    AddComponent(*static_cast<Radir::GameObject*>(gameObject->GetNativePointer()),
        ScriptApiTests::SwitchBehaviour::kClassID, nullptr, nullptr);
    RadirEngine::Behaviour* behaviour = transform->GetComponent<RadirEngine::Behaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_TRUE(Object::op_Equality(behaviour->get_transform(), transform));
    EXPECT_TRUE(Object::op_Equality(behaviour->get_gameObject(), gameObject));
    Object::DestroyImmediate(gameObject, false);
}

TEST(ComponentApi, TheFastPathOfADestroyedComponentWritesNullAndRaises)
{
    auto* gameObject = managed::New<RadirEngine::GameObject>();
    RadirEngine::Transform* transform = gameObject->GetComponent<RadirEngine::Transform>();
    // From here on the transform wrapper is still a valid managed object, but its native component
    // is gone.
    Object::DestroyImmediate(gameObject, false);

    // Only the address of end is handed over, yet result is overwritten too: the native side finds
    // it by its place relative to end, so the layout of this struct matters.
    RadirEngine::FastPathResult slot;
    slot.result = gameObject; // stale content the native side must overwrite
    const auto raised = ScriptApiTests::CatchManaged(
        [&] { transform->GetComponentFastPath(RadirEngine::TypeObjectOf<RadirEngine::Transform>(), &slot.end); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
    EXPECT_EQ(slot.result, nullptr);
    EXPECT_EQ(slot.end, nullptr);
}
} // namespace ComponentApiCases
