#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Coroutine.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/RecordingNatives.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

// Each member must reach the internal call of its name with the arguments its overload fixes;
// the bridge's missing natives are recording stand-ins here (RecordingNatives.h).
// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace InternalCallNameCases
{
using ScriptApiTests::Unbound;
using RadirEngine::Component;
using RadirEngine::GameObject;
using RadirEngine::Object;
using RadirEngine::SendMessageOptions;
using RadirEngine::Transform;

// The type object that the recorder prints as typeof(Transform).
managed::SystemType* TransformType()
{
    return RadirEngine::TypeObjectOf<Transform>();
}

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// One table row: the text expected in the record and the call that should produce it. The lambdas
// capture by reference, so a table must not outlive the locals of its test.
struct CallCase
{
    // Strings appear in quotes, types as typeof(...), enums as numbers, a null as null and other
    // objects by their class name.
    const char* recorded;
    std::function<void()> call;
};

// Runs the rows one by one. A failed expectation does not end the loop, so one run reports each
// wrong row, named by its expected text or by the mismatch.
void ExpectRecordedCalls(const CallCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Without this, a member that records nothing could pass on the entry left by the row
        // before it.
        ScriptApiTests::RecordedCalls().clear();
        // A managed exception is caught per row. The text "(nothing raised)" is what the catcher
        // returns as class name when the call went through.
        const auto raised = ScriptApiTests::CatchManaged(cases[i].call);
        EXPECT_EQ(raised.className, "(nothing raised)") << cases[i].recorded << ": " << raised.message;
        // The last entry is what counts; calls recorded earlier within the same row are not
        // compared.
        EXPECT_EQ(ScriptApiTests::LastRecordedCall(), cases[i].recorded);
    }
}

// Inherited members are recorded under the class that declares them: GetComponent on a Behaviour
// handle shows as Component::GetComponent, and get_hideFlags on a GameObject as
// Object::get_hideFlags.
TEST(InternalCallNames, EachMemberReachesTheInternalCallOfItsName)
{
    GameObject* g = Unbound<GameObject>();
    RadirEngine::Behaviour* b = Unbound<RadirEngine::Behaviour>();
    RadirEngine::Coroutine* c = Unbound<RadirEngine::Coroutine>();
    // Several members differ in name from their internal call: AddComponent ends in
    // Internal_AddComponentWithType, and InstantiatePlaced ends in
    // INTERNAL_CALL_Internal_InstantiateSingle, where position and rotation arrive as addresses.
    // Enums arrive as their numbers, so HideAndDontSave reads 61 and DontRequireReceiver reads 1.
    const CallCase cases[] = {
        {"Object::get_hideFlags()", [&] { g->get_hideFlags(); }},
        {"Object::set_hideFlags(61)", [&] { g->set_hideFlags(RadirEngine::HideFlags::HideAndDontSave); }},
        {"Object::INTERNAL_CALL_Internal_InstantiateSingle(GameObject, address, address)",
            [&] { Object::InstantiatePlaced(g, {}, {}); }},
        {"Object::DontDestroyOnLoad(GameObject)", [&] { Object::DontDestroyOnLoad(g); }},
        {"Object::FindObjectsOfType(typeof(Transform))", [&] { Object::FindObjectsOfType(TransformType()); }},
        {"Object::FindSceneObjectsOfType(typeof(Transform))", [&] { Object::FindSceneObjectsOfType(TransformType()); }},
        {"Object::FindObjectsOfTypeIncludingAssets(typeof(Transform))",
            [&] { Object::FindObjectsOfTypeIncludingAssets(TransformType()); }},
        {"Object::DoesObjectWithInstanceIDExist(3)", [&] { Object::DoesObjectWithInstanceIDExist(3); }},
        {"Component::GetComponent(\"Rigidbody2D\")", [&] { b->GetComponent(Text("Rigidbody2D")); }},
        {"Component::GetComponentsForListInternal(typeof(Transform), null)",
            [&] { b->GetComponentsForListInternal(TransformType(), nullptr); }},
        {"Component::CompareTag(\"Player\")", [&] { b->CompareTag(Text("Player")); }},
        {"GameObject::get_transform()", [&] { g->get_transform(); }},
        {"GameObject::get_layer()", [&] { g->get_layer(); }},
        {"GameObject::set_layer(4)", [&] { g->set_layer(4); }},
        {"GameObject::SetActive(true)", [&] { g->SetActive(true); }},
        {"GameObject::get_activeSelf()", [&] { g->get_activeSelf(); }},
        {"GameObject::get_activeInHierarchy()", [&] { g->get_activeInHierarchy(); }},
        {"GameObject::get_tag()", [&] { g->get_tag(); }},
        {"GameObject::set_tag(\"Finish\")", [&] { g->set_tag(Text("Finish")); }},
        {"GameObject::SendMessage(\"Jump\", null, 1)",
            [&] { g->SendMessage(Text("Jump"), nullptr, SendMessageOptions::DontRequireReceiver); }},
        {"GameObject::Internal_AddComponentWithType(typeof(Transform))", [&] { g->AddComponent(TransformType()); }},
        {"GameObject::GetComponent(typeof(Transform))", [&] { g->GetComponent(TransformType()); }},
        {"GameObject::GetComponentInParent(typeof(Transform))", [&] { g->GetComponentInParent(TransformType()); }},
        {"GameObject::Find(\"Camera\")", [&] { GameObject::Find(Text("Camera")); }},
        {"Behaviour::get_enabled()", [&] { b->get_enabled(); }},
        {"Behaviour::set_enabled(false)", [&] { b->set_enabled(false); }},
        {"Behaviour::get_isActiveAndEnabled()", [&] { b->get_isActiveAndEnabled(); }},
        {"Coroutine::ReleaseCoroutine()", [&] { c->ReleaseCoroutine(); }},
    };
    ExpectRecordedCalls(cases, std::size(cases));
}

// A dropped coroutine handle is finalized on the collector's thread while the test records on
// the main one: that call must leave the records alone.
TEST(InternalCallNames, ACoroutineFinalizedOffTheMainThreadRecordsNothing)
{
    RadirEngine::Coroutine* c = Unbound<RadirEngine::Coroutine>();
    // Starts from an empty record, so that the check after the join can ask for exactly nothing.
    ScriptApiTests::RecordedCalls().clear();
    std::thread finalizer(
        [c]
        {
            // A thread has to be attached to the runtime before it runs managed code, and it gives
            // up its record when it is done. Both calls therefore sit inside the thread and
            // enclose the finalizer.
            managed::ThreadRecord* record = managed::ThreadRecord::Attach(managed::Runtime::GetDomain());
            c->Finalize();
            managed::ThreadRecord::Detach(record);
        });
    // The record is read after the join, so the two threads do not touch it at the same time.
    finalizer.join();
    EXPECT_EQ(ScriptApiTests::RecordedCalls(), std::vector<std::string> {});
    // The same handle is finalized again on the main thread. That this call is recorded shows that
    // the silence before came from the thread and not from the handle.
    c->Finalize();
    EXPECT_EQ(ScriptApiTests::LastRecordedCall(), "Coroutine::ReleaseCoroutine()") << "on the main thread it is recorded";
}

// The last recorded number is the receiver option: 0 requires a receiver, 1 does not. An overload
// that leaves out the value passes null, and one that leaves out the option passes 0.
TEST(InternalCallNames, MessageOverloadsPassNullAndRequireReceiverByDefault)
{
    // Held as a Component pointer, so overload resolution looks at Component's own message
    // members.
    Component* b = Unbound<RadirEngine::Behaviour>();
    // With two arguments, the type of the second picks the overload. A managed string becomes the
    // value, giving "v", 0, while a SendMessageOptions goes into the option slot and leaves the
    // value null, giving null, 1.
    const CallCase cases[] = {
        {"Component::SendMessage(\"Hit\", \"v\", 1)",
            [&] { b->SendMessage(Text("Hit"), Text("v"), SendMessageOptions::DontRequireReceiver); }},
        {"Component::SendMessage(\"Hit\", \"v\", 0)", [&] { b->SendMessage(Text("Hit"), Text("v")); }},
        {"Component::SendMessage(\"Hit\", null, 0)", [&] { b->SendMessage(Text("Hit")); }},
        {"Component::SendMessage(\"Hit\", null, 1)",
            [&] { b->SendMessage(Text("Hit"), SendMessageOptions::DontRequireReceiver); }},
        {"Component::SendMessageUpwards(\"Hit\", \"v\", 0)", [&] { b->SendMessageUpwards(Text("Hit"), Text("v")); }},
        {"Component::SendMessageUpwards(\"Hit\", null, 0)", [&] { b->SendMessageUpwards(Text("Hit")); }},
        {"Component::SendMessageUpwards(\"Hit\", null, 1)",
            [&] { b->SendMessageUpwards(Text("Hit"), SendMessageOptions::DontRequireReceiver); }},
        {"Component::BroadcastMessage(\"Hit\", \"v\", 0)", [&] { b->BroadcastMessage(Text("Hit"), Text("v")); }},
        {"Component::BroadcastMessage(\"Hit\", null, 0)", [&] { b->BroadcastMessage(Text("Hit")); }},
        {"Component::BroadcastMessage(\"Hit\", null, 1)",
            [&] { b->BroadcastMessage(Text("Hit"), SendMessageOptions::DontRequireReceiver); }},
    };
    ExpectRecordedCalls(cases, std::size(cases));
}

// Flags in order: typed result, recursive, include inactive, towards parents; then the list.
TEST(InternalCallNames, ComponentListsPassTheirSearchFlags)
{
    GameObject* g = Unbound<GameObject>();
    // Printed as List`1 in the record, the runtime's name for a generic class with one type
    // parameter.
    auto* list = managed::List<Transform*>::New();
    auto* components = managed::List<Component*>::New();
    // The forms do not follow one pattern, so the rows spell each out. GetComponents includes
    // inactive components and does not recurse. Its list form passes false for the typed result,
    // while the list forms for children and parents pass true. For example,
    // GetComponentsInParent<Transform>(false) gives true, true, false, true, null: typed,
    // recursive, active ones, towards parents, no list.
    const CallCase cases[] = {
        {"GameObject::GetComponentsInternal(typeof(Transform), false, false, true, false, null)",
            [&] { g->GetComponents(TransformType()); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), false, true, false, false, null)",
            [&] { g->GetComponentsInChildren(TransformType(), false); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), false, true, true, true, null)",
            [&] { g->GetComponentsInParent(TransformType(), true); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), true, false, true, false, null)",
            [&] { g->GetComponents<Transform>(); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), false, false, true, false, List`1)",
            [&] { g->GetComponents<Transform>(list); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), true, true, true, false, null)",
            [&] { g->GetComponentsInChildren<Transform>(true); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), true, true, false, false, List`1)",
            [&] { g->GetComponentsInChildren<Transform>(false, list); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), true, true, false, true, null)",
            [&] { g->GetComponentsInParent<Transform>(false); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), true, true, true, true, List`1)",
            [&] { g->GetComponentsInParent<Transform>(true, list); }},
        {"GameObject::GetComponentInChildren(typeof(Transform), false)", [&] { g->GetComponentInChildren<Transform>(); }},
        {"GameObject::GetComponentInChildren(typeof(Transform), true)",
            [&] { g->GetComponentInChildren<Transform>(true); }},
    };
    ExpectRecordedCalls(cases, std::size(cases));

    // A component forwards to its game object; the plain overloads pass include-inactive false.
    GameObject* live = managed::New<GameObject>();
    // Forwarding needs a component that sits on a game object, so this half works on a constructed
    // object and its own transform instead of an unbound handle.
    Transform* transform = live->GetComponent<Transform>();
    // The rows that start with GameObject:: show the forwarding. The last one stays with
    // Component, because filling a given list goes through GetComponentsForListInternal.
    const CallCase forwarded[] = {
        {"GameObject::GetComponentInChildren(typeof(Transform), false)",
            [&] { transform->GetComponentInChildren(TransformType()); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), false, true, false, false, null)",
            [&] { transform->GetComponentsInChildren(TransformType()); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), false, true, false, true, null)",
            [&] { transform->GetComponentsInParent(TransformType()); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), true, true, false, false, null)",
            [&] { transform->GetComponentsInChildren<Transform>(); }},
        {"GameObject::GetComponentsInternal(typeof(Transform), true, true, false, true, List`1)",
            [&] { transform->GetComponentsInParent<Transform>(false, list); }},
        {"Component::GetComponentsForListInternal(typeof(Transform), List`1)",
            [&] { transform->GetComponents(TransformType(), components); }},
    };
    ExpectRecordedCalls(forwarded, std::size(forwarded));
    // The live object was made for this test alone and is removed here; nothing else cleans it up.
    Object::DestroyImmediate(live, false);
}

// Two cases: a filled type array adds its components in array order, and a null array raises after
// the object already exists.
TEST(GameObjectApi, TheComponentTypeConstructorAddsInOrderAndKeepsTheObjectOnANullArray)
{
    // The whole record is compared below, so entries left by an earlier test would make it fail.
    ScriptApiTests::RecordedCalls().clear();
    auto* types = managed::ArrayOf<managed::SystemType*>::New(2);
    // Transform comes before Behaviour, and the record must show the same order.
    types->Data()[0] = TransformType();
    types->Data()[1] = RadirEngine::TypeObjectOf<RadirEngine::Behaviour>();
    auto* gameObject = Unbound<GameObject>();
    gameObject->ConstructWithComponents(Text("Player"), types);
    // Comparing the full list, not just the last entry, also catches a component that is added
    // twice or skipped.
    EXPECT_EQ(ScriptApiTests::RecordedCalls(),
        (std::vector<std::string> {"GameObject::Internal_AddComponentWithType(typeof(Transform))",
            "GameObject::Internal_AddComponentWithType(typeof(Behaviour))"}));
    EXPECT_EQ(gameObject->get_name()->ToUTF8(), "Player");

    // Name and array are both null here. The call raises, yet the object is usable enough to be
    // tested and destroyed afterwards.
    auto* orphan = Unbound<GameObject>();
    const auto raised = ScriptApiTests::CatchManaged([&] { orphan->ConstructWithComponents(nullptr, nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    // The conversion to bool tells whether the handle still stands for an existing object.
    EXPECT_TRUE(Object::op_Implicit(orphan)) << "the object made before the failure stays";
    // Both objects have to be destroyed, including the one whose constructor raised.
    Object::DestroyImmediate(gameObject, false);
    Object::DestroyImmediate(orphan, false);
}
} // namespace InternalCallNameCases
