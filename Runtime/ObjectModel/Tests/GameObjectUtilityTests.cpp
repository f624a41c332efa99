/*
 * Exercises the rules for adding and removing components, checked destruction of objects and whole
 * hierarchies, path and text helpers, and the hooks to a scripting layer. Each test starts with
 * the rule classes registered and the rules installed, and objects made through Create are
 * destroyed at the end by instance id. The records of deletions, batches and scripts are globals,
 * so they are cleared before they are used. The script hooks are global as well: a test installs
 * them for the calls that need them and sets them back to null.
 */
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Tests/ComponentRuleClasses.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"
#include "Runtime/Serialization/BatchDelete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Radir::Component;
using Radir::GameObject;

namespace
{
std::vector<std::string> gDeleted;

// Writes "name:class" just before an object goes. A component answers with the name of its game
// object, so an entry such as "First:ProbeComponent" also shows that the component was still
// linked to its owner at that moment.
void RecordDeletion(void*, Object* object, int eventType)
{
    if (eventType == kObjectEventWillDestroy)
        gDeleted.push_back(std::string(object->GetName()) + ":" + object->GetClassName());
}

class GameObjectUtilityTest : public HierarchyTest
{
protected:
    void SetUp() override
    {
        HierarchyTest::SetUp();
        RegisterComponentRuleClasses();
        InstallComponentRulesInGameObject();
        gDeleted.clear();
    }
    void TearDown() override
    {
        // Destroying a parent takes its children along, so a later id may belong to an object that
        // is already gone. It then resolves to null, and that null is passed on as it is. A stored
        // pointer would dangle here instead.
        for (InstanceID id : m_Created)
            DestroyObjectWithChecks(Object::IDToPointer(id), true);
        HierarchyTest::TearDown();
    }

    // A new game object with the components named (engine class names), destroyed afterwards.
    GameObject& Create(const char* name, const char* component = nullptr, const char* second = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, component, second, nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // Attached without the rules, as loaded data may be.
    static void AttachRaw(GameObject& gameObject, int classID)
    {
        // The class id has to name a class that can be created and that derives from Component,
        // because the result is dereferenced at once.
        Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        gameObject.AttachComponent(*Object::DynamicCast<Component>(object));
    }
    static std::vector<std::string> ClassesOf(const GameObject& gameObject)
    {
        std::vector<std::string> classes;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            classes.push_back(gameObject.GetComponentAtIndex(i).GetClassName());
        return classes;
    }
    // Listens on the game object and on the components it has at this moment. One added later
    // would go unrecorded, so call this after the object is complete.
    static void ListenForDeletion(GameObject& gameObject)
    {
        gameObject.AddEvent(&RecordDeletion, nullptr);
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            gameObject.GetComponentAtIndex(i).AddEvent(&RecordDeletion, nullptr);
    }

    std::vector<InstanceID> m_Created;
};

using Strings = std::vector<std::string>;
} // namespace

TEST_F(GameObjectUtilityTest, RequiredComponentsComeFirst)
{
    GameObject& bare = Create("Bare");
    CoreString error;
    // Only the renderer is asked for. The Transform it requires has to stand before it in the
    // list, and the returned pointer has to be the renderer and not the requirement.
    Component* renderer = AddComponent(bare, stand_in::MeshRenderer::kClassID, nullptr, &error);
    ASSERT_NE(renderer, nullptr) << error.c_str();
    EXPECT_EQ(renderer->QueryClassID(), stand_in::MeshRenderer::kClassID);
    EXPECT_EQ(ClassesOf(bare), (Strings {"Transform", "MeshRenderer"}));
    EXPECT_EQ(renderer->GetGameObjectPtr(), &bare);

    // Requirements of requirements: a joint needs a body, which needs the Transform already there.
    GameObject& hinge = Create("Hinge");
    ASSERT_NE(AddComponentByName(hinge, "HingeJoint2D", &error), nullptr) << error.c_str();
    EXPECT_EQ(ClassesOf(hinge), (Strings {"Transform", "Rigidbody2D", "HingeJoint2D"}));
}

TEST_F(GameObjectUtilityTest, ConflictsAndSingleInstancesAreRefusedWithTheirTexts)
{
    GameObject& hero = Create("Hero", "MeshFilter");
    CoreString error;
    // The text names the component that is in the way, here MeshFilter, and not merely the one
    // that was refused.
    EXPECT_EQ(AddComponent(hero, stand_in::SpriteRenderer::kClassID, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(),
        "Can't add component 'SpriteRenderer' to Hero because it conflicts with the existing 'MeshFilter' derived "
        "component!");

    EXPECT_NE(AddComponentByName(hero, "BoxCollider2D", &error), nullptr);
    // Being present already is no reason for refusal in itself: a second collider is accepted,
    // while the body below is limited to one per object.
    EXPECT_NE(AddComponentByName(hero, "BoxCollider2D", &error), nullptr);
    EXPECT_NE(AddComponentByName(hero, "Rigidbody2D", &error), nullptr);
    EXPECT_EQ(AddComponentByName(hero, "Rigidbody2D", &error), nullptr);
    EXPECT_STREQ(error.c_str(),
        "Can't add component 'Rigidbody2D' to Hero because such a component is already added to the game object!");

    GameObject& plain = Create("Plain");
    EXPECT_EQ(AddComponent(plain, stand_in::Collider2D::kClassID, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(),
        "Cannot add component of type 'Collider2D' because it is abstract. Add component of type that is derived "
        "from 'Collider2D' instead.");
    EXPECT_EQ(AddComponent(hero, GameObject::kClassID, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component because 'GameObject' is not derived from Component.");
    // The error string is optional. Without one, a refusal is told by the null result alone.
    EXPECT_EQ(AddComponent(hero, stand_in::SpriteRenderer::kClassID, nullptr, nullptr), nullptr);
}

TEST_F(GameObjectUtilityTest, OneTransformKindPerGameObject)
{
    GameObject& plain = Create("Plain", "Transform");
    CoreString error;
    EXPECT_EQ(AddComponent(plain, Transform::kClassID, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(),
        "Can't add component 'Transform' to Plain because such a component is already added to the game object!");
    // The same request through the other entry point is refused with a different text, so the
    // wording seen by a user depends on which of the two was called.
    EXPECT_EQ(AddComponentWithScript(plain, Transform::kClassID, nullptr, &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add a Transform component because one is already added.");

    // A RectTransform takes the Transform's place; a Transform cannot join a RectTransform.
    ASSERT_NE(AddComponent(plain, stand_in::RectTransform::kClassID, nullptr, &error), nullptr) << error.c_str();
    // A single entry shows that the Transform was replaced. Appending the RectTransform would have
    // left two transforms on the object.
    EXPECT_EQ(ClassesOf(plain), (Strings {"RectTransform"}));
    EXPECT_EQ(AddComponent(plain, Transform::kClassID, nullptr, &error), nullptr);
    EXPECT_EQ(ClassesOf(plain), (Strings {"RectTransform"}));
}

TEST_F(GameObjectUtilityTest, AddingByName)
{
    GameObject& viewer = Create("Viewer");
    CoreString error;
    Component* camera = AddComponentByName(viewer, "RadirEngine.Camera", &error);
    ASSERT_NE(camera, nullptr) << error.c_str();
    EXPECT_EQ(camera->QueryClassID(), rule_stand_in::Camera::kClassID);

    // The part before the dot is dropped before the lookup, which is why the text speaks of
    // 'Nonsense' alone.
    EXPECT_EQ(AddComponentByName(viewer, "RadirEngine.Nonsense", &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component because class 'Nonsense' doesn't exist!");
    // TagManager is a known class but not a component, so it gets a different text from a name
    // that does not exist.
    EXPECT_EQ(AddComponentByName(viewer, "TagManager", &error), nullptr);
    EXPECT_STREQ(error.c_str(), "Can't add component because 'TagManager' is not derived from Component.");

    // The creation helper logs each failure and goes on.
    ConsoleCapture console;
    GameObject& made = Create("Made", "Nonsense", "SpriteRenderer");
    EXPECT_EQ(ClassesOf(made), (Strings {"Transform", "SpriteRenderer"}));
    EXPECT_EQ(CountOccurrences(console.Finish(), "Can't add component because class 'Nonsense' doesn't exist!"), 1);
    EXPECT_TRUE(made.IsActive());

    // This object does not come from Create, so its id has to be recorded by hand for TearDown. A
    // null name gives the default one, and a Transform is there although none was asked for.
    GameObject* unnamed = CreateGameObjectForScript(nullptr);
    m_Created.push_back(unnamed->GetInstanceID());
    EXPECT_STREQ(unnamed->GetName(), "New Game Object");
    EXPECT_EQ(ClassesOf(*unnamed), (Strings {"Transform"}));
}

TEST_F(GameObjectUtilityTest, ARequiredComponentCannotBeRemovedWhileItsDependentStays)
{
    GameObject& hinge = Create("Hinge", "HingeJoint2D");
    // Nobody asked for this body by name; it came along as a requirement of the joint.
    Component* body = hinge.GetComponentExactClass(stand_in::Rigidbody2D::kClassID);
    ASSERT_NE(body, nullptr);
    CoreString error;
    EXPECT_FALSE(CanRemoveComponent(*body, &error));
    EXPECT_STREQ(error.c_str(), "Can't remove Rigidbody2D because HingeJoint2D depends on it");

    ConsoleCapture console;
    // Without force, the refusal that CanRemoveComponent reports is logged, and the body stays at
    // index 1.
    DestroyObjectWithChecks(body, false);
    EXPECT_EQ(CountOccurrences(console.Finish(), "Can't remove Rigidbody2D because HingeJoint2D depends on it"), 1);
    EXPECT_EQ(hinge.GetComponentIndex(body), 1);

    // The rules allow one body per object, so the second has to be attached around them. It can
    // then satisfy the joint in place of the first, which makes the first removable.
    AttachRaw(hinge, stand_in::Rigidbody2D::kClassID);
    EXPECT_TRUE(CanRemoveComponent(*body, &error));
    EXPECT_STREQ(error.c_str(), "");
    DestroyObjectWithChecks(body, false);
    // The remaining body is the one attached last, so it now follows the joint that depends on it.
    EXPECT_EQ(ClassesOf(hinge), (Strings {"Transform", "HingeJoint2D", "Rigidbody2D"}));
}

TEST_F(GameObjectUtilityTest, TransformDestructionIsRefusedUnlessForcedAndThenLeavesNoDanglingLinks)
{
    GameObject& root = Create("Root", "Transform");
    GameObject& middle = Create("Middle", "Transform");
    GameObject& leaf = Create("Leaf", "Transform");
    middle.GetTransform()->SetParent(root.GetTransform());
    leaf.GetTransform()->SetParent(middle.GetTransform());

    ConsoleCapture console;
    DestroyObjectWithChecks(middle.GetTransform(), false);
    EXPECT_EQ(CountOccurrences(console.Finish(), "Can't destroy Transform component of 'Middle'."), 1);
    ASSERT_NE(middle.GetTransform(), nullptr);

    // Forcing removes the middle link of Root, Middle, Leaf. Both neighbours have to be updated:
    // Root loses its child entry and Leaf its parent pointer, since either would otherwise refer
    // to freed memory. Leaf becomes a root, so its path is just its own name.
    DestroyObjectWithChecks(middle.GetTransform(), true);
    EXPECT_EQ(middle.GetTransform(), nullptr);
    EXPECT_EQ(root.GetTransform()->GetChildrenCount(), 0);
    EXPECT_EQ(leaf.GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(GetHierarchyPath(&leaf), "Leaf");

    // A RectTransform is refused even when forced.
    GameObject& panel = Create("Panel", "RectTransform");
    // A new capture is needed, as the first one has been finished above.
    ConsoleCapture refused;
    DestroyObjectWithChecks(panel.GetTransform(), true);
    EXPECT_EQ(CountOccurrences(refused.Finish(), "Can't destroy RectTransform component of 'Panel'."), 1);
    EXPECT_NE(panel.GetTransform(), nullptr);
}

TEST_F(GameObjectUtilityTest, AHierarchyIsDeletedChildrenFirst)
{
    GameObject& parent = Create("Parent", "Transform");
    GameObject& first = Create("First", "Transform");
    GameObject& second = Create("Second", "Transform");
    first.GetTransform()->SetParent(parent.GetTransform());
    second.GetTransform()->SetParent(parent.GetTransform());
    AddProbe(first);
    // Index 1 is the probe, right after the Transform. It goes down with the hierarchy, so the
    // fixture has to stop tracking it.
    Forget(&first.GetComponentAtIndex(1));
    for (GameObject* gameObject : {&parent, &first, &second})
        ListenForDeletion(*gameObject);

    // The ids are taken now because the three references are dangling once the hierarchy is gone.
    const InstanceID ids[] = {parent.GetInstanceID(), first.GetInstanceID(), second.GetInstanceID()};
    DestroyObjectWithChecks(&parent, false);
    // Children go in sibling order and the parent last. Within one game object the components go
    // first, in list order, and the game object follows, so a component never outlives its owner.
    EXPECT_EQ(gDeleted,
        (Strings {"First:Transform", "First:ProbeComponent", "First:GameObject", "Second:Transform",
            "Second:GameObject", "Parent:Transform", "Parent:GameObject"}));
    for (InstanceID id : ids)
        EXPECT_EQ(Object::IDToPointer(id), nullptr);
    // Besides the deletion events, the probe was told that its game object is about to be
    // destroyed, although only the parent was named in the call.
    EXPECT_NE(JoinedEvents().find("First:beforeDestroy"), std::string::npos);
}

namespace
{
std::vector<std::pair<int32_t, int32_t>> gBatches;
// Keeps one pair for each finished batch: the slots it had and the objects deleted from it.
void RecordBatch(int32_t slots, int32_t deleted)
{
    gBatches.emplace_back(slots, deleted);
}
} // namespace

// 151 game objects with a Transform each: 302 objects, one full batch and the rest.
TEST_F(GameObjectUtilityTest, AHierarchyGoesToTheDeletionThreadInBatches)
{
    GameObject& parent = Create("Parent", "Transform");
    std::vector<InstanceID> ids {parent.GetInstanceID()};
    for (int i = 0; i < 150; ++i)
    {
        GameObject& child = Create("Child", "Transform");
        child.GetTransform()->SetParent(parent.GetTransform());
        ids.push_back(child.GetInstanceID());
        ids.push_back(child.GetTransform()->GetInstanceID());
    }
    gBatches.clear();
    StartBatchDeleteThread();
    SetDeleteBatchDoneCallback(&RecordBatch);
    DestroyObjectWithChecks(&parent, false);
    // The thread has not been stopped yet, so objects must be out of the id lookup as soon as the
    // call returns, whether or not their batch has been processed.
    for (InstanceID id : ids)
        EXPECT_EQ(Object::IDToPointer(id), nullptr);
    // Stop the thread before reading gBatches. Read earlier, the list could still lack the last
    // batch, or be growing during the comparison.
    StopBatchDeleteThread();
    SetDeleteBatchDoneCallback(nullptr);
    // Both batches have 256 slots. The first is full, and the second holds the remaining 302 - 256
    // = 46 objects.
    EXPECT_EQ(gBatches, (std::vector<std::pair<int32_t, int32_t>> {{256, 256}, {256, 46}}));
}

TEST_F(GameObjectUtilityTest, DestroyingAChildLeavesItsFatherIntact)
{
    GameObject& parent = Create("Parent", "Transform");
    GameObject& child = Create("Child", "Transform");
    child.GetTransform()->SetParent(parent.GetTransform());
    // The child has to leave its father's list of children on the way out, or the father would
    // keep a pointer to a destroyed Transform.
    DestroyObjectWithChecks(&child, false);
    EXPECT_EQ(parent.GetTransform()->GetChildrenCount(), 0);

    // A component of a game object being destroyed is refused as destroyed twice.
    parent.WillDestroyGameObject();
    ConsoleCapture console;
    DestroyObjectWithChecks(parent.GetTransform(), true);
    EXPECT_EQ(CountOccurrences(console.Finish(), "Destroying object multiple times."), 1);
    EXPECT_NE(parent.GetTransform(), nullptr);
    // Completes the destruction that was announced by hand above.
    DestroyGameObjectHierarchy(parent);
}

TEST_F(GameObjectUtilityTest, PathsAndTexts)
{
    GameObject& a = Create("A", "Transform");
    GameObject& b = Create("B", "Transform");
    GameObject& c = Create("C", "Camera");
    b.GetTransform()->SetParent(a.GetTransform());
    c.GetTransform()->SetParent(b.GetTransform());
    Component* camera = c.GetComponentExactClass(rule_stand_in::Camera::kClassID);
    // The path is built from game object names, from the root down to the owner of the component;
    // the component's own class does not appear in it.
    EXPECT_EQ(GetHierarchyPath(camera), "A/B/C");
    EXPECT_EQ(DescribeHierarchyPath(camera), "Scene hierarchy path \"A/B/C\"");
    EXPECT_EQ(GetHierarchyPath(nullptr), "");
    EXPECT_EQ(DescribeHierarchyPath(nullptr), "");

    c.SetName("Main");
    // The name in front is read from the game object, so renaming C shows up in the text of its
    // camera.
    EXPECT_EQ(ObjectToString(camera), "Main (RadirEngine.Camera)");
    EXPECT_EQ(ObjectToString(nullptr), "null");

    dynamic_array<Component*> transforms(kMemTempAlloc);
    GetComponentsInChildren(a, false, Transform::kClassID, transforms);
    // The search includes the object it starts from: A, B and C contribute one Transform each.
    EXPECT_EQ(transforms.size(), 3u);
    // The search upwards starts at the object itself, so C's own Transform wins over those of B
    // and A. From A, in the next line, the camera further down on C is out of reach.
    EXPECT_EQ(FindComponentInParentsExactClassID(c, Transform::kClassID), c.GetTransform());
    EXPECT_EQ(FindComponentInParentsExactClassID(a, rule_stand_in::Camera::kClassID), nullptr);
}

namespace
{
// A scripting layer that knows one script class, "Game.Runner", whose checks ask for a body.
int gRunnerClassTag;
// Only the address of the tag matters. It gives a script class handle that is unique and not null,
// and the fake layer compares it without ever reading through it.
ScriptingClassPtr const kRunnerClass = reinterpret_cast<ScriptingClassPtr>(&gRunnerClassTag);
// Entries are raw pointers and outlive the behaviours they describe. Each test that uses the hooks
// clears the list first, since a new behaviour at a reused address could otherwise be taken for an
// old one.
std::vector<std::pair<const Component*, ScriptingClassPtr>> gScripts;
// The script asset of the runner class; any other object is a script without a class.
const Object* gRunnerScript = nullptr;

// Gives null for a behaviour that was never assigned a class, which is how a behaviour without a
// script looks to the code under test.
ScriptingClassPtr FakeScriptClass(const Component& behaviour)
{
    for (const auto& [component, scriptClass] : gScripts)
    {
        if (component == &behaviour)
            return scriptClass;
    }
    return nullptr;
}

// The entries are matched to the hooks by position, so their order has to follow the declaration
// of ComponentScriptHooks. FakeScriptClass fills two of them. The last one treats a class as
// derived only from itself, which is enough with a single script class.
const ComponentScriptHooks kFakeScriptHooks {
    &FakeScriptClass,
    [](const Component&) { return CoreString("Runner"); },
    [](const Component&) { return CoreString("Game.Runner"); },
    [](const Component&) { return false; },
    [](const char* name) { return std::string(name) == "Runner" ? kRunnerClass : nullptr; },
    [](Component& behaviour, ScriptingClassPtr scriptClass) { gScripts.emplace_back(&behaviour, scriptClass); },
    [](GameObject& gameObject, ScriptingClassPtr, ComponentRequests& toAdd, ComponentRequests& planned,
        CoreString* error)
    {
        // A body that is already there satisfies the script. Otherwise the ordinary check runs
        // with the same two lists, so the body is planned together with its own requirement, the
        // Transform.
        if (gameObject.GetComponentByClass(stand_in::Rigidbody2D::kClassID) != nullptr)
            return true;
        return CheckComponentRequirementsAndConflicts(
            gameObject, stand_in::Rigidbody2D::kClassID, nullptr, toAdd, planned, error);
    },
    [](const Object& script) { return &script == gRunnerScript ? kRunnerClass : nullptr; },
    &FakeScriptClass,
    [](ScriptingClassPtr klass, ScriptingClassPtr parent) { return klass == parent; },
};
} // namespace

TEST_F(GameObjectUtilityTest, BehavioursTakeTheirScriptThroughTheScriptingHooks)
{
    gScripts.clear();
    SetComponentScriptHooks(&kFakeScriptHooks);
    GameObject& runner = Create("Hero");
    CoreString error;
    // "Runner" is known to the fake layer by name. The component created for it is a
    // MonoBehaviour, and the assignment hook stores the pair in gScripts.
    Component* behaviour = AddComponentByName(runner, "Runner", &error);
    // The hooks are removed before the assertion because a failing ASSERT leaves the test at once
    // and would skip a later reset.
    SetComponentScriptHooks(nullptr);

    ASSERT_NE(behaviour, nullptr) << error.c_str();
    EXPECT_EQ(behaviour->QueryClassID(), stand_in::MonoBehaviour::kClassID);
    // Reads gScripts directly, so it works although the hooks are not installed at this point.
    EXPECT_EQ(FakeScriptClass(*behaviour), kRunnerClass);
    // The script's own requirement comes before it, with that requirement's own.
    EXPECT_EQ(ClassesOf(runner), (Strings {"Transform", "Rigidbody2D", "MonoBehaviour"}));
    // Installed again because the text takes the class name from the script, Game.Runner, and this
    // needs the hooks.
    SetComponentScriptHooks(&kFakeScriptHooks);
    EXPECT_EQ(ObjectToString(behaviour), "Hero (Game.Runner)");
    SetComponentScriptHooks(nullptr);
}

TEST_F(GameObjectUtilityTest, ABehaviourIsFoundByTheClassOfItsScript)
{
    gScripts.clear();
    SetComponentScriptHooks(&kFakeScriptHooks);
    GameObject& hero = Create("Hero", "Transform");
    CoreString error;
    // Added before the runner, so a search in list order meets this behaviour first and has to go
    // on past it.
    Component* plain = AddComponent(hero, stand_in::MonoBehaviour::kClassID, nullptr, &error);
    ASSERT_NE(plain, nullptr) << error.c_str();
    Component* runner = AddComponentByName(hero, "Runner", &error);
    ASSERT_NE(runner, nullptr) << error.c_str();
    GameObject& scriptAsset = Create("RunnerScript");
    GameObject& otherAsset = Create("OtherScript");
    // The fake layer recognises the script asset by its address alone, so a plain game object can
    // play that part. OtherScript is an object it does not know.
    gRunnerScript = &scriptAsset;

    EXPECT_EQ(hero.GetComponentOfClassOrScript(stand_in::MonoBehaviour::kClassID, &scriptAsset), runner)
        << "the behaviour without a managed object is passed over";
    EXPECT_EQ(hero.GetComponentOfClassOrScript(stand_in::MonoBehaviour::kClassID, nullptr), nullptr)
        << "no script: none, though behaviours exist";
    EXPECT_EQ(hero.GetComponentOfClassOrScript(stand_in::MonoBehaviour::kClassID, &otherAsset), nullptr)
        << "a script without a class: none";
    EXPECT_EQ(hero.GetComponentOfClassOrScript(stand_in::Transform::kClassID, &scriptAsset),
        hero.GetComponentByClass(stand_in::Transform::kClassID))
        << "other classes ignore the script";
    EXPECT_NE(hero.GetComponentByClass(stand_in::Transform::kClassID), nullptr);
    // The asset is destroyed in TearDown, so the global must not go on pointing at it.
    gRunnerScript = nullptr;
    SetComponentScriptHooks(nullptr);
}
