/*
 * Calls the native functions behind the script classes for objects, game objects, components,
 * transforms, tags, sorting layers and resources, looked up by their full script names. Each test
 * builds a small hierarchy of native objects, passes their managed wrappers in and compares
 * wrappers, exceptions or log entries that come out. Engine-wide state such as managers and hook
 * tables is put in place by the test that needs it and taken out again afterwards. Destroying the
 * root of a hierarchy is how most tests clean up, as the children go with it.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptComponentHooks.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/PersistentManagerHooks.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/SortingLayer.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Tests/SwitchBehaviour.h"

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace ObjectBindingCases
{
using BindingTests::LogEntries;
using ScriptApiTests::CatchManaged;
using Obj = managed::Object*;
using Type = managed::SystemType*;

// A child made with a parent is owned by that hierarchy, so a test destroys only the topmost
// object.
Radir::GameObject* MakeGameObject(const char* name, Radir::GameObject* parent = nullptr)
{
    Radir::GameObject* gameObject = CreateGameObjectForScript(name);
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform());
    return gameObject;
}

// The Transform occupies index 0 of a new game object, so the behaviour added here lands at index
// 1, which several tests use to find it.
Behaviour* AddSwitch(Radir::GameObject& gameObject)
{
    return static_cast<Behaviour*>(AddComponent(gameObject, ScriptApiTests::SwitchBehaviour::kClassID, nullptr, nullptr));
}

// Results are compared with this by pointer, which works because an object keeps one wrapper while
// it lives.
Obj Wrap(Object* object)
{
    return GetManagedWrapper(object);
}

class ObjectBindings : public BindingTests::BindingTest
{
};

TEST_F(ObjectBindings, ToStringNamesALiveObjectsClassAndAnswersNullOnceDestroyed)
{
    auto toString = Native<managed::String* (*)(Obj)>("RadirEngine.Object::ToString");
    Radir::GameObject* hero = MakeGameObject("Hero");
    // Fetched while the object is alive. The wrapper remains after the native object is destroyed,
    // which is how a script comes to hold a dead reference.
    Obj wrapper = Wrap(hero);
    EXPECT_EQ(toString(wrapper)->ToUTF8(), "Hero (RadirEngine.GameObject)");
    // A component has no name of its own here and answers with that of its game object, followed
    // by its own class.
    EXPECT_EQ(toString(Wrap(hero->GetTransform()))->ToUTF8(), "Hero (RadirEngine.Transform)");
    DestroyObjectWithChecks(hero, false);
    EXPECT_EQ(toString(wrapper)->ToUTF8(), "null");
    EXPECT_EQ(toString(nullptr)->ToUTF8(), "null");
}

// Belongs to no object the test creates; only the hook installed below claims it.
constexpr InstanceID kStoredNotLoadedID = 2000000002;

TEST_F(ObjectBindings, AnObjectExistsWhenLiveOrStoredInAFileNotYetLoaded)
{
    // The previous table is kept so it can be put back, and its other entries are copied so that
    // only the availability question is answered differently.
    const PersistentManagerHooks* previous = GetPersistentManagerHooks();
    static PersistentManagerHooks withStoredObject {};
    if (previous != nullptr)
        withStoredObject = *previous;
    withStoredObject.isObjectAvailable = [](InstanceID id) { return id == kStoredNotLoadedID; };
    // The table is installed by address, so it is static and does not depend on the stack frame of
    // the test.
    SetPersistentManagerHooks(&withStoredObject);
    auto exists = Native<bool (*)(int32_t)>("RadirEngine.Object::DoesObjectWithInstanceIDExist");
    Radir::GameObject* hero = MakeGameObject("Hero");
    const InstanceID heroID = hero->GetInstanceID();
    EXPECT_TRUE(exists(heroID));
    EXPECT_TRUE(exists(kStoredNotLoadedID)) << "a stored object loads on use, so a reference to it is not null";
    // Shows that the hook is asked about the exact ID and that an unknown one counts as missing.
    EXPECT_FALSE(exists(kStoredNotLoadedID + 2));
    EXPECT_FALSE(exists(0));
    DestroyObjectWithChecks(hero, false);
    // The hook does not know this ID, so once the live object is gone nothing vouches for it.
    EXPECT_FALSE(exists(heroID));
    // Later tests would otherwise see the fake stored object.
    SetPersistentManagerHooks(previous);
}

TEST_F(ObjectBindings, GetChildRaisesOutsideTheChildrenAndAnswersThemInside)
{
    auto getChild = Native<Obj (*)(Obj, int32_t)>("RadirEngine.Transform::GetChild");
    auto childCount = Native<int32_t (*)(Obj)>("RadirEngine.Transform::get_childCount");
    Radir::GameObject* root = MakeGameObject("Root");
    Radir::GameObject* child = MakeGameObject("Child", root);
    Obj transform = Wrap(root->GetTransform());
    ASSERT_EQ(childCount(transform), 1);
    EXPECT_EQ(getChild(transform, 0), Wrap(child->GetTransform()));
    // With one child the valid range is 0 only: 1 is just past the end, and -1 must not be taken
    // as a large unsigned index.
    for (int32_t index : {1, -1})
    {
        const auto raised = CatchManaged([&] { getChild(transform, index); });
        EXPECT_EQ(raised.className, "RadirEngine.RadirException") << index;
        EXPECT_EQ(raised.message, "Transform child out of bounds") << index;
    }
    DestroyObjectWithChecks(root, false);
    // Index 0 was valid a moment ago, so the exception now comes from the dead Transform and not
    // from the range check.
    const auto destroyed = CatchManaged([&] { getChild(transform, 0); });
    EXPECT_EQ(destroyed.className, "System.NullReferenceException");
}

// Update must stop within the frame for the object and its direct children; grandchildren go
// with the hierarchy later.
TEST_F(ObjectBindings, DestroyWithoutDelayDisablesOwnAndChildBehavioursAtOnce)
{
    auto destroy = Native<void (*)(Obj, float)>("RadirEngine.Object::Destroy");
    Radir::GameObject* root = MakeGameObject("Root");
    Radir::GameObject* child = MakeGameObject("Child", root);
    Radir::GameObject* grandchild = MakeGameObject("Grandchild", child);
    Behaviour* own = AddSwitch(*root);
    Behaviour* childs = AddSwitch(*child);
    Behaviour* grandchilds = AddSwitch(*grandchild);
    // The ID is saved because the pointer must not be used once the object is gone.
    const InstanceID rootID = root->GetInstanceID();

    destroy(Wrap(root), 0.0f);

    // These checks run before any delayed call: the behaviours are switched off inside Destroy
    // itself, while the objects still exist.
    EXPECT_FALSE(own->GetEnabled());
    EXPECT_FALSE(childs->GetEnabled());
    // Switching off reaches one level down and no further, so the grandchild's behaviour is still
    // enabled at this point.
    EXPECT_TRUE(grandchilds->GetEnabled());
    EXPECT_NE(Object::IDToPointer(rootID), nullptr) << "gone only after the next pass";
    // The destruction itself is a delayed call; this pass carries it out.
    ScriptApiTests::RunDelayedCalls();
    EXPECT_EQ(Object::IDToPointer(rootID), nullptr);
}

TEST_F(ObjectBindings, DestroyWithADelayLeavesBehavioursEnabled)
{
    auto destroy = Native<void (*)(Obj, float)>("RadirEngine.Object::Destroy");
    Radir::GameObject* root = MakeGameObject("Root");
    Behaviour* own = AddSwitch(*root);
    const InstanceID rootID = root->GetInstanceID();
    // With a delay the object is meant to go on working until its time comes, so nothing is
    // disabled in advance.
    destroy(Wrap(root), 2.0f);
    // One pass is run to show that it does not destroy an object whose delay has not elapsed.
    ScriptApiTests::RunDelayedCalls();
    EXPECT_TRUE(own->GetEnabled());
    EXPECT_NE(Object::IDToPointer(rootID), nullptr);
    DestroyObjectWithChecks(root, false);
    // A wrapper whose object is gone is no error.
    destroy(Wrap(nullptr), 0.0f);
}

TEST_F(ObjectBindings, FindObjectsOfTypeRefusesANonObjectTypeAndSkipsInactiveSceneObjects)
{
    auto find = Native<managed::Array* (*)(Type)>("RadirEngine.Object::FindObjectsOfType");
    {
        // The block limits the capture to the refused call. The refusal is a logged message and a
        // null result, not an exception.
        LogEntries log;
        EXPECT_EQ(find(RadirEngine::TypeObjectOf<managed::String>()), nullptr);
        EXPECT_TRUE(log.Contains(
            "FindAllObjectsOfType: The type has to be derived from RadirEngine.Object. Type is String."));
    }
    Radir::GameObject* active = MakeGameObject("Active");
    Radir::GameObject* inactive = MakeGameObject("Inactive");
    inactive->SetActive(false);
    AddSwitch(*active);
    AddSwitch(*inactive);
    // The search is by the base type, so it also shows that derived components are found.
    managed::Array* found = find(RadirEngine::TypeObjectOf<RadirEngine::Behaviour>());
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->GetLength(), 1u);
    // The order of results plays no part here, as the inactive object's behaviour has been left
    // out and one element remains.
    EXPECT_EQ(reinterpret_cast<Obj*>(found->GetElements())[0], Wrap(active->GetComponentPtrAtIndex(1)));
    auto includingAssets
        = Native<managed::Array* (*)(Type)>("RadirEngine.Object::FindObjectsOfTypeIncludingAssets");
    // The wider search also returns the behaviour on the inactive object, hence 2.
    EXPECT_EQ(includingAssets(RadirEngine::TypeObjectOf<RadirEngine::Behaviour>())->GetLength(), 2u);
    DestroyObjectWithChecks(active, false);
    DestroyObjectWithChecks(inactive, false);
}

// Checks that a caller's list is reused without a new array, and that entries beyond the new
// result do not survive.
TEST_F(ObjectBindings, ComponentListIsRefilledInPlaceWithTheTailCleared)
{
    auto fill = Native<void (*)(Obj, Type, Obj)>("RadirEngine.Component::GetComponentsForListInternal");
    auto getComponents = Native<managed::Array* (*)(Obj, Type, bool, bool, bool, bool, Obj)>(
        "RadirEngine.GameObject::GetComponentsInternal");
    Radir::GameObject* owner = MakeGameObject("Owner");
    Radir::GameObject* child = MakeGameObject("Child", owner);
    AddSwitch(*owner);
    Radir::GameObject* staleObject = MakeGameObject("Stale");
    // A live wrapper that matches none of the expected results, so any slot that was not
    // overwritten is recognisable.
    Obj stale = Wrap(staleObject);
    auto* list = managed::List<RadirEngine::Component*>::New();
    for (int i = 0; i < 10; ++i)
        list->Add(static_cast<RadirEngine::Component*>(stale));
    // Remembered to prove afterwards that the array is the same one and that the version has
    // moved.
    auto* items = list->items;
    const int32_t version = list->version;
    Type componentType = RadirEngine::TypeObjectOf<RadirEngine::Component>();

    // The results go into the list, so the returned array is null. The second and third flags ask
    // for children and for inactive objects.
    EXPECT_EQ(getComponents(Wrap(owner), componentType, false, true, true, false, list), nullptr);

    EXPECT_EQ(list->items, items) << "a long enough array is reused";
    // Owner's Transform, owner's behaviour and the child's Transform make three.
    ASSERT_EQ(list->size, 3);
    // Enumerators of a managed list compare this number to notice changes; the whole refill counts
    // as one change.
    EXPECT_EQ(list->version, version + 1);
    const Obj expected[] = {Wrap(owner->GetTransform()), Wrap(owner->GetComponentPtrAtIndex(1)),
        Wrap(child->GetTransform())};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items->Data()[i], expected[i]) << i;
    // Slots 3 to 9 held the stale wrapper. Left there, they would keep it reachable for the
    // garbage collector although the list's size hides them.
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(items->Data()[i], nullptr) << i;

    fill(Wrap(owner->GetTransform()), componentType, list);
    EXPECT_EQ(list->size, 2) << "one game object only";
    // This slot held the child's Transform after the first fill, so shrinking from three to two
    // must clear it again.
    EXPECT_EQ(items->Data()[2], nullptr);
    const auto nullList = CatchManaged([&] { fill(Wrap(owner->GetTransform()), componentType, nullptr); });
    EXPECT_EQ(nullList.className, "System.ArgumentException");
    DestroyObjectWithChecks(owner, false);
    DestroyObjectWithChecks(staleObject, false);
}

// The values serve as indices into the array of start objects in the test below, so both must keep
// the same order.
enum class SearchStart
{
    Root,
    Middle,
    Leaf,
};

// One search: where it begins, the flags passed on to the binding, and how many behaviours it must
// find. With reverse set, the walk goes to the parents instead of the children.
struct SearchCase
{
    const char* name;
    SearchStart start;
    bool recursive;
    bool includeInactive;
    bool reverse;
    int expected; // count of behaviours found
};

// root(active, behaviour) - middle(inactive, behaviour) - leaf(behaviour)
TEST_F(ObjectBindings, HierarchySearchesSkipInactiveObjectsAndKeepWalking)
{
    Radir::GameObject* root = MakeGameObject("Root");
    Radir::GameObject* middle = MakeGameObject("Middle", root);
    Radir::GameObject* leaf = MakeGameObject("Leaf", middle);
    Behaviour* rootBehaviour = AddSwitch(*root);
    AddSwitch(*middle);
    AddSwitch(*leaf);
    // This makes the leaf inactive in the hierarchy too, although its own flag is untouched.
    middle->SetActive(false);
    Type behaviourType = RadirEngine::TypeObjectOf<RadirEngine::Behaviour>();

    auto inParent = Native<Obj (*)(Obj, Type)>("RadirEngine.GameObject::GetComponentInParent");
    EXPECT_EQ(inParent(Wrap(leaf), behaviourType), Wrap(rootBehaviour)) << "inactive ancestors are passed over";

    auto getComponents
        = Native<managed::Array* (*)(Obj, Type, bool, bool, bool, bool, Obj)>("RadirEngine.GameObject::GetComponentsInternal");
    // The first case finds 1 although the middle object is inactive, because a search of a single
    // object ignores the active state. From the root without inactive objects only its own
    // behaviour counts, giving 1; with them all three do. Going up from the leaf, both the leaf
    // and the middle are skipped, yet the walk continues and reaches the root.
    const SearchCase cases[] = {
        {"an inactive object alone", SearchStart::Middle, false, false, false, 1},
        {"children of the root, active only", SearchStart::Root, true, false, false, 1},
        {"children of the root, inactive too", SearchStart::Root, true, true, false, 3},
        {"parents of the leaf, active only", SearchStart::Leaf, true, false, true, 1},
        {"parents of the leaf, inactive too", SearchStart::Leaf, true, true, true, 3},
    };
    Radir::GameObject* const starts[] = {root, middle, leaf};
    for (const SearchCase& c : cases)
    {
        Obj start = Wrap(starts[int(c.start)]);
        // With no list given, the result comes back as a new array.
        managed::Array* found = getComponents(start, behaviourType, true, c.recursive, c.includeInactive, c.reverse, nullptr);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(int(found->GetLength()), c.expected) << c.name;
    }
    auto inChildren = Native<Obj (*)(Obj, Type, bool)>("RadirEngine.GameObject::GetComponentInChildren");
    // The start object's own behaviour is the answer, not the leaf's.
    EXPECT_EQ(inChildren(Wrap(middle), behaviourType, false), Wrap(middle->GetComponentPtrAtIndex(1)))
        << "an inactive start object is still searched";
    // A missing type raises an error, so it cannot be mistaken for a search that found nothing.
    const auto nullType = CatchManaged([&] { getComponents(Wrap(root), nullptr, true, false, true, false, nullptr); });
    EXPECT_EQ(nullType.message, "Type cannot be null.");
    DestroyObjectWithChecks(root, false);
}

// Makes sure a tag manager is in place. One that already exists is left alone; m_Tags is set only
// when the fixture created the manager, and tear-down removes just that one.
class TagBindings : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        if (GetGameManagerPtr(kTagManagerSlot) == nullptr)
        {
            m_Tags = static_cast<TagManager*>(
                Object::CreateByClassID(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            // Reset runs before the manager is put in its slot, so no lookup meets it half
            // initialised.
            m_Tags->Reset();
            SetGameManager(kTagManagerSlot, m_Tags);
        }
    }
    void TearDown() override
    {
        if (m_Tags != nullptr)
        {
            // The slot is emptied first, so that it never points at a destroyed manager.
            SetGameManager(kTagManagerSlot, nullptr);
            DestroyObjectNow(m_Tags);
        }
        BindingTest::TearDown();
    }

    TagManager* m_Tags = nullptr;
};

// A comparison has three outcomes: true for the object's tag, false for another defined tag, and
// an exception for a name that is not defined, which would otherwise hide a typing mistake.
TEST_F(TagBindings, CompareTagRaisesForUnknownAndNullTagsInsteadOfAnsweringFalse)
{
    auto compareTag = Native<bool (*)(Obj, managed::String*)>("RadirEngine.Component::CompareTag");
    auto setTag = Native<void (*)(Obj, managed::String*)>("RadirEngine.GameObject::set_tag");
    auto getTag = Native<managed::String* (*)(Obj)>("RadirEngine.GameObject::get_tag");
    Radir::GameObject* hero = MakeGameObject("Hero");
    Obj transform = Wrap(hero->GetTransform());
    EXPECT_TRUE(compareTag(transform, managed::String::NewFromUTF8("Untagged")));
    EXPECT_FALSE(compareTag(transform, managed::String::NewFromUTF8("Player")));
    setTag(Wrap(hero), managed::String::NewFromUTF8("Player"));
    EXPECT_EQ(getTag(Wrap(hero))->ToUTF8(), "Player");
    EXPECT_TRUE(compareTag(transform, managed::String::NewFromUTF8("Player")));

    const auto unknown = CatchManaged([&] { compareTag(transform, managed::String::NewFromUTF8("Dragon")); });
    EXPECT_EQ(unknown.className, "RadirEngine.RadirException");
    EXPECT_EQ(unknown.message, "Tag: Dragon is not defined.");
    // Null has its own exception class and text, separate from those of an undefined tag.
    const auto null = CatchManaged([&] { setTag(Wrap(hero), nullptr); });
    EXPECT_EQ(null.className, "System.NullReferenceException");
    EXPECT_EQ(null.message, "Tag: tag name is null.");
    EXPECT_EQ(getTag(Wrap(hero))->ToUTF8(), "Player") << "a refused tag changes nothing";
    DestroyObjectWithChecks(hero, false);
}

// Sorting layers as a stored tag manager lists them: "Back" (id 17) before "Default".
struct StoredSortingLayers
{
    dynamic_array<SortingLayerEntry> sortingLayers;
    // The type name and the field name in Transfer form the stored layout that the real manager is
    // read through, so both must match what it expects.
    static const char* GetTypeString() { return "TagManager"; }
    template<class F> void Transfer(F& transfer) { transfer.Transfer(sortingLayers, "m_SortingLayers"); }
};

TEST_F(TagBindings, SortingLayerIdsGiveTheirPlaceAroundTheDefaultLayer)
{
    // The test overwrites the manager's layers, so it insists on the fixture's own one and stops
    // if another was already there.
    ASSERT_NE(m_Tags, nullptr);
    StoredSortingLayers stored;
    stored.sortingLayers.push_back({CoreString("Back"), 17});
    stored.sortingLayers.push_back({CoreString("Default"), 0});
    stored.sortingLayers.push_back({CoreString("Front"), 5});
    // Loads the layers the way a stored file would supply them, without a setter.
    ReadObjectThroughStoredLayout(*m_Tags, stored);

    // The value is the position relative to the default layer: Back is at 0 and Default at 1,
    // giving -1, and Front at 2 gives 1. The unknown ID 99 gives 0, the same as the default layer.
    const struct
    {
        int32_t id;
        int32_t value;
    } cases[] = {{17, -1}, {0, 0}, {5, 1}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RadirEngine::SortingLayer::GetLayerValueFromID(c.id), c.value) << c.id;

    // The value type is the id alone, as renderers store it.
    const managed::Class* layer = managed::ClassOf<RadirEngine::SortingLayer>();
    // A value type whose field holds the ID can be passed and stored without a managed object of
    // its own.
    EXPECT_TRUE(layer->IsValueType());
    EXPECT_NE(layer->FindField("m_Id"), nullptr);
}

TEST_F(ObjectBindings, ResourcesLoadFoldsSeparatorsAndCaseAndFindsPrefabComponents)
{
    auto* resources = static_cast<ResourceManager*>(
        Object::CreateByClassID(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kResourceManagerSlot, resources);
    Radir::GameObject* knight = MakeGameObject("Knight");
    // The key is lower case with a forward slash, while the request below uses capitals and a
    // backslash. Both must meet in the same form for the lookup to succeed.
    resources->AddResource("heroes/knight", PPtr<Object>(knight));
    auto load = Native<Obj (*)(managed::String*, Type)>("RadirEngine.Resources::Load");
    managed::String* path = managed::String::NewFromUTF8("Heroes\\Knight");

    EXPECT_EQ(load(path, RadirEngine::TypeObjectOf<RadirEngine::GameObject>()), Wrap(knight));
    // The stored object is a game object; asking for a component type returns that component from
    // it.
    EXPECT_EQ(load(path, RadirEngine::TypeObjectOf<RadirEngine::Transform>()), Wrap(knight->GetTransform()));
    // The path exists but the object has no behaviour, so the type does not match and the answer
    // is null, as it is for an unknown path.
    EXPECT_EQ(load(path, RadirEngine::TypeObjectOf<RadirEngine::Behaviour>()), nullptr);
    EXPECT_EQ(load(managed::String::NewFromUTF8("heroes/archer"), RadirEngine::TypeObjectOf<RadirEngine::GameObject>()),
        nullptr);
    const auto nullType = CatchManaged([&] { load(path, nullptr); });
    EXPECT_EQ(nullType.message, "(null)");

    // With substances being generated, a load waits for them, found or not.
    static int s_Waits = 0;
    // Static so that the hook, a lambda without captures, can count in it; set to zero here
    // because it keeps its value if the test runs again in the same process.
    s_Waits = 0;
    const ProceduralLoadingHooks substances {nullptr, nullptr, [] { ++s_Waits; }};
    SetProceduralLoadingHooks(&substances);
    // One path that is found and one that is not: both must wait, which makes two.
    load(path, RadirEngine::TypeObjectOf<RadirEngine::GameObject>());
    load(managed::String::NewFromUTF8("heroes/archer"), RadirEngine::TypeObjectOf<RadirEngine::GameObject>());
    // Must come before the end of the test, since the table is a local variable and is installed
    // by address.
    SetProceduralLoadingHooks(nullptr);
    EXPECT_EQ(s_Waits, 2);

    // The slot is cleared before the manager is destroyed, and the manager goes before the object
    // it refers to.
    SetGameManager(kResourceManagerSlot, nullptr);
    DestroyObjectNow(resources);
    DestroyObjectWithChecks(knight, false);
}
TEST_F(ObjectBindings, AddComponentWarnsForTypesThatAreNoComponentAndLogsRefusals)
{
    auto addComponent = Native<Obj (*)(Obj, Type)>("RadirEngine.GameObject::Internal_AddComponentWithType");
    Radir::GameObject* holder = MakeGameObject("Holder");
    // A type to add, and the log mode and text that its refusal must produce.
    struct Case
    {
        Type type;
        int mode;
        std::string message;
    };
    const Case cases[] = {
        {nullptr, kLogModeScriptWarning, "AddComponent asking for invalid type"},
        {RadirEngine::TypeObjectOf<managed::String>(), kLogModeScriptWarning,
            "AddComponent asking for \"String\" which is not a Radir engine type."},
        // A second Transform is refused by the component rules: their text, as a plain log line
        // about the game object.
        {RadirEngine::TypeObjectOf<RadirEngine::Transform>(), kLogModeLog, ""},
    };
    for (const Case& entry : cases)
    {
        // A fresh capture per case, so that exactly one entry can be demanded and the first one is
        // the refusal at hand.
        LogEntries log;
        EXPECT_EQ(addComponent(Wrap(holder), entry.type), nullptr) << entry.message;
        ASSERT_EQ(log.Entries().size(), 1u) << entry.message;
        EXPECT_EQ(log.Entries()[0].mode, entry.mode) << entry.message;
        // The rows about invalid types compare the text. The Transform row checks instead that the
        // entry names the game object it concerns.
        if (!entry.message.empty())
            EXPECT_EQ(log.Entries()[0].message, entry.message);
        else
            EXPECT_EQ(log.Entries()[0].instanceID, int(holder->GetInstanceID()));
    }
}

// A script class goes through the component rules like an engine class: the scripts it requires
// come with it, and a second single-instance script is refused with the rules' text.
TEST_F(ObjectBindings, AddComponentOfAScriptClassFollowsTheComponentRules)
{
    auto addComponent = Native<Obj (*)(Obj, Type)>("RadirEngine.GameObject::Internal_AddComponentWithType");
    Radir::GameObject* holder = MakeGameObject("Rules");
    // A required script is found through its script asset, as a loaded game's scripts are.
    ScriptingClassPtr plain = managed::ClassOf<ScriptApiTests::PlainScript>();
    // Created only when missing, because an earlier test or run may already have registered a
    // script asset for the class.
    if (FindMonoScriptByClass(plain) == nullptr)
        CreateMonoScriptForClass(plain);
    ASSERT_NE(addComponent(Wrap(holder), RadirEngine::TypeObjectOf<ScriptApiTests::NeedsPlainScript>()), nullptr);
    ASSERT_EQ(holder->GetComponentCount(), 3) << "the Transform, the required PlainScript and the script";
    // Index 1 lies directly after the Transform: the required script is added before the one that
    // needs it.
    EXPECT_TRUE(ComponentMatchesScriptingClass(
        holder->GetComponentAtIndex(1), plain));

    const Type unique = RadirEngine::TypeObjectOf<ScriptApiTests::UniqueBaseScript>();
    // The first add happens before the capture begins, so the log holds nothing but the refusal of
    // the second.
    ASSERT_NE(addComponent(Wrap(holder), unique), nullptr);
    LogEntries log;
    EXPECT_EQ(addComponent(Wrap(holder), unique), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].mode, kLogModeLog);
    EXPECT_EQ(log.Entries()[0].message,
        "Can't add 'UniqueBaseScript' to Rules because a 'UniqueBaseScript' is already added to the game object!");
    // Three components from before plus one UniqueBaseScript make four, so the refused call added
    // nothing.
    EXPECT_EQ(holder->GetComponentCount(), 4);
    DestroyObjectWithChecks(holder, false);
}
} // namespace ObjectBindingCases
