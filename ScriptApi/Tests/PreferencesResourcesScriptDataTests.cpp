/*
 * These tests drive preferences, resource loading and script data objects through the script API
 * and compare the outcome with the native objects and the log. Each fixture runs the base SetUp
 * first and the base TearDown last, so its own state exists only while the base environment does.
 * Expected failures show up in two forms: a raised managed exception, caught by CatchManaged, or a
 * null result with a log entry, read through LogEntries. Several checks compare managed wrappers
 * by pointer, which relies on one native object keeping one wrapper.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceStore.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "ScriptApi/Assets/AsyncOperation.h"
#include "ScriptApi/Assets/Resources.h"
#include "ScriptApi/Assets/ScriptableObject.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace PreferencesResourcesScriptDataCases
{
using BindingTests::LogEntries;
using RadirEngine::PlayerPrefs;
using ScriptApiTests::CatchManaged;

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// Preferences in a player data folder of the test's own.
class PlayerPrefsApi : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // Read before the folder is replaced below, since TearDown needs it to put the old folder
        // back.
        m_SavedFolder = GetPlayerDataFolder();
        // A new folder each time: the store keeps a folder's values while it stays the same.
        static int s_Count = 0;
        // The process id keeps parallel runs apart and the counter keeps tests of one process
        // apart: in process 812 the first test gets a name ending in 812-1 and the second one
        // ending in 812-2.
        m_Root = std::filesystem::temp_directory_path()
            / ("radir-playerprefs-api-" + std::to_string(getpid()) + "-" + std::to_string(++s_Count));
        SetPlayerDataFolder(m_Root.string());
    }
    void TearDown() override
    {
        // Switched off here as well as in the test, so that a test that ends early does not leave
        // writes failing for the tests after it.
        SetPreferenceWritesFailForTesting(false);
        // The store is pointed away from the temporary folder before that folder is deleted.
        SetPlayerDataFolder(m_SavedFolder);
        std::filesystem::remove_all(m_Root);
        BindingTest::TearDown();
    }

    std::string m_SavedFolder;
    std::filesystem::path m_Root;
};

// Checks the match in both directions: the integer is written with the at sign and read with the
// underscore, the string the other way round.
TEST_F(PlayerPrefsApi, AnAtSignAndAnUnderscoreNameOneKey)
{
    PlayerPrefs::SetInt(Text("best@level"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Text("best_level"), 0), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey(Text("best_level")));
    PlayerPrefs::SetString(Text("player_name"), Text("Ada"));
    EXPECT_EQ(PlayerPrefs::GetString(Text("player@name"), Text("none"))->ToUTF8(), "Ada");
    // Only the separator is interchangeable; the rest of the key must still match, so the stored
    // player_name does not answer for this one.
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("player@other")));
}

// A getter that meets a value of another kind acts as if the key were missing: it returns the
// caller's default, or zero in the OrZero forms, and converts nothing.
TEST_F(PlayerPrefsApi, EachGetterAnswersOnlyItsOwnKind)
{
    // 2.75 has an exact binary form, so it can be compared with ==. Its whole part is 2, so a
    // getter that truncated would return 2 and fail the check for 0 below.
    PlayerPrefs::SetFloat(Text("volume"), 2.75f);
    PlayerPrefs::SetInt(Text("coins"), 40);
    EXPECT_EQ(PlayerPrefs::GetIntOrZero(Text("volume")), 0) << "not the truncated float";
    EXPECT_EQ(PlayerPrefs::GetFloatOrZero(Text("volume")), 2.75f);
    EXPECT_EQ(PlayerPrefs::GetFloat(Text("coins"), 0.5f), 0.5f) << "an integer is not a float";
    EXPECT_EQ(PlayerPrefs::GetFloatOrZero(Text("coins")), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString(Text("coins"), Text("d"))->ToUTF8(), "d");
    EXPECT_EQ(PlayerPrefs::GetIntOrZero(Text("missing")), 0);
}

// After a write of the store failed, a value the setters took could be lost while it reads as
// stored: the store refuses it and the setters raise.
TEST_F(PlayerPrefsApi, ARefusedValueRaisesPreferenceStoreExceptionAndChangesNothing)
{
    PlayerPrefs::SetInt(Text("coins"), 1);
    // Writes 1 out before the failure is switched on, which leaves the 2 set next as the change
    // that cannot be written.
    ASSERT_TRUE(SynchronizePreferences());
    PlayerPrefs::SetInt(Text("coins"), 2);
    SetPreferenceWritesFailForTesting(true);
    // The switch alone is not enough for the refusals below: this failed write is what makes the
    // store start refusing values.
    EXPECT_FALSE(SynchronizePreferences());

    // The Try form reports the refusal through its result, where the three setters below raise.
    EXPECT_FALSE(PlayerPrefs::TrySetInt(Text("coins"), 3));
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"SetInt", [] { PlayerPrefs::SetInt(Text("coins"), 4); }},
        {"SetFloat", [] { PlayerPrefs::SetFloat(Text("volume"), 0.5f); }},
        {"SetString", [] { PlayerPrefs::SetString(Text("name"), Text("Ada")); }},
    };
    for (const auto& [name, set] : setters)
    {
        const ScriptApiTests::RaisedException raised = CatchManaged(set);
        EXPECT_EQ(raised.className, "RadirEngine.PreferenceStoreException") << name;
        EXPECT_EQ(raised.message, RadirEngine::kPreferenceNotStoredMessage) << name;
    }
    // Of the values tried, 1 was written out, 2 was accepted in memory, and 3 and 4 were refused,
    // so 2 is what must be read.
    EXPECT_EQ(PlayerPrefs::GetIntOrZero(Text("coins")), 2) << "the value taken before the failure stays";
    // A refused value for a new key must not leave the key behind either.
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("volume")));

    SetPreferenceWritesFailForTesting(false);
    // A successful write ends the refusal, so it has to come before the next SetInt.
    EXPECT_TRUE(SynchronizePreferences());
    PlayerPrefs::SetInt(Text("coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetIntOrZero(Text("coins")), 5);
}

// Gives each test a resource manager of its own in the global manager slot, plus one game object
// to register under a path.
class ResourcesApi : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        m_Resources = static_cast<ResourceManager*>(
            Object::CreateByClassID(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The static Resources calls take no manager argument; they find the entries added to
        // m_Resources because it sits in this slot.
        SetGameManager(kResourceManagerSlot, m_Resources);
        m_Knight = CreateGameObjectForScript("Knight");
    }
    void TearDown() override
    {
        // The slot is emptied before the manager is destroyed, so that nothing can reach a dead
        // object through it.
        SetGameManager(kResourceManagerSlot, nullptr);
        DestroyObjectNow(m_Resources);
        DestroyObjectWithChecks(m_Knight, false);
        BindingTest::TearDown();
    }

    managed::Object* Wrap(Object* object) { return GetManagedWrapper(object); }

    ResourceManager* m_Resources = nullptr;
    Radir::GameObject* m_Knight = nullptr;
};

TEST_F(ResourcesApi, LoadByPathAsksForAnyObjectAndGivesNullForAMissingPath)
{
    using RadirEngine::Resources;
    m_Resources->AddResource("heroes/knight", PPtr<Object>(m_Knight));
    EXPECT_EQ(Resources::LoadAnyObject(Text("heroes/knight")), Wrap(m_Knight)) << "the entry itself, of any class";
    // The type steers the result: the entry is a game object, but a request for a Transform yields
    // that object's transform component.
    EXPECT_EQ(Resources::Load<RadirEngine::Transform>(Text("heroes/knight")), Wrap(m_Knight->GetTransform()));
    EXPECT_EQ(Resources::LoadAnyObject(Text("heroes/archer")), nullptr);
    const ScriptApiTests::RaisedException nullType
        = CatchManaged([] { Resources::Load(Text("heroes/knight"), static_cast<managed::SystemType*>(nullptr)); });
    EXPECT_EQ(nullType.className, "System.NullReferenceException");
    EXPECT_EQ(nullType.message, "(null)");

    LogEntries log;
    Resources::UnloadAsset(static_cast<RadirEngine::Object*>(Wrap(m_Knight)));
    EXPECT_TRUE(log.Contains("UnloadAsset can only be used on assets;")) << "a scene object stays";
    // Looked up by instance ID, which gives null once an object is gone, so the check does not
    // depend on a pointer that may be stale.
    EXPECT_NE(Object::IDToPointer(m_Knight->GetInstanceID()), nullptr);

    // The input array has the general element type, and the conversion must return an array typed
    // as GameObject that holds the same wrapper.
    auto* raw = managed::ArrayOf<RadirEngine::Object*>::New(1);
    raw->Data()[0] = static_cast<RadirEngine::Object*>(Wrap(m_Knight));
    managed::ArrayOf<RadirEngine::GameObject*>* typed = Resources::ConvertObjects<RadirEngine::GameObject>(raw);
    ASSERT_EQ(typed->GetLength(), 1u);
    EXPECT_EQ(typed->Data()[0], Wrap(m_Knight));
}

// Nothing is looked up when the path and type are set. The same request gives null before the
// entry is registered and the transform afterwards, so the first null is not remembered.
TEST_F(ResourcesApi, ARequestLoadsItsPathAndTypeWhenItsAssetIsRead)
{
    auto* request = ScriptApiTests::Unbound<RadirEngine::ResourceRequest>();
    // Bound to no operation: its finalizer would raise, at some later point of another test.
    managed::Heap::SuppressFinalize(request);
    request->m_Path = Text("heroes/knight");
    request->m_Type = RadirEngine::TypeObjectOf<RadirEngine::Transform>();
    EXPECT_EQ(request->get_asset(), nullptr);
    m_Resources->AddResource("heroes/knight", PPtr<Object>(m_Knight));
    EXPECT_EQ(request->get_asset(), Wrap(m_Knight->GetTransform()));
}

// Script data objects: made by name, by type, or with `new`.
class ScriptDataApi : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // The log is shared between tests, and these tests compare it as a whole, so entries left
        // by an earlier test would break them.
        ScriptApiTests::BehaviourLog().clear();
    }
    void TearDown() override
    {
        for (MonoScript* script : m_Scripts)
            DestroyObjectNow(script);
        for (RadirEngine::Object* made : m_Made)
        {
            // Keep stores whatever it is given, so an entry may be null after a failed creation,
            // or may have lost its native half; both are skipped.
            if (made != nullptr && made->cachedPtr != nullptr)
                DestroyObjectWithChecks(static_cast<Object*>(made->cachedPtr), false);
        }
        BindingTest::TearDown();
    }

    // Registers a script asset that ties a class name to the test assembly. Whether the class
    // exists is not checked here, which lets a test register a name with no class behind it.
    MonoScript* AddScript(const char* className, const char* namespaze)
    {
        MonoScript* script = static_cast<MonoScript*>(
            Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->Init(CoreString(), className, namespaze, "ScriptApiTests.dll", false);
        script->OnAfterLoad(kAwakeNewObject);
        m_Scripts.push_back(script);
        return script;
    }
    // Returns its argument, so a creation call can be wrapped in place and still be cleaned up in
    // TearDown. Null is accepted.
    template<class T> T* Keep(T* made)
    {
        m_Made.push_back(made);
        return made;
    }
    static bool IsLive(RadirEngine::Object* object) { return RadirEngine::Object::op_Implicit(object); }

    std::vector<MonoScript*> m_Scripts;
    std::vector<RadirEngine::Object*> m_Made;
};

TEST_F(ScriptDataApi, CreatedByNameOrTypeItWakesWithoutAWord)
{
    using RadirEngine::ScriptableObject;
    AddScript("NoteData", "ScriptTests");
    LogEntries log;
    // The name is given without its namespace, although the script was registered under
    // ScriptTests; the class check below confirms that the right one was found.
    ScriptableObject* byName = Keep(ScriptableObject::CreateInstance(Text("NoteData")));
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(IsLive(byName));
    EXPECT_EQ(byName->GetClass(), managed::ClassOf<ScriptApiTests::NoteData>());
    ScriptApiTests::NoteData* byType = Keep(ScriptableObject::CreateInstance<ScriptApiTests::NoteData>());
    ASSERT_NE(byType, nullptr);
    EXPECT_TRUE(IsLive(byType));
    EXPECT_NE(byType, byName);
    EXPECT_LT(byType->GetInstanceID(), 0) << "a run-time object";
    // The message after << is evaluated only when the check fails, that is when the list has an
    // entry, so the index 0 is valid there.
    EXPECT_TRUE(LogEntries::Entries().empty()) << LogEntries::Entries()[0].message;
    // Each object wakes and is enabled before the next one is made, which gives two pairs rather
    // than two Awakes followed by two OnEnables.
    EXPECT_EQ(ScriptApiTests::BehaviourLog(),
        (std::vector<std::string> {"NoteData.Awake", "NoteData.OnEnable", "NoteData.Awake", "NoteData.OnEnable"}));
    // On the native side a script data object is a MonoBehaviour too; what sets it apart here is
    // that it has no game object.
    auto* native = static_cast<MonoBehaviour*>(byType->cachedPtr);
    EXPECT_EQ(native->GetGameObjectPtr(), nullptr);
}

// Covers three separate causes of failure: no script of that name, a script whose class cannot be
// found, and a class with the wrong base. Each must log exactly one error and return null.
TEST_F(ScriptDataApi, UnknownOrUnfitClassesAreLoggedAndGiveNull)
{
    using RadirEngine::ScriptableObject;
    AddScript("Ghost", ""); // its class does not exist
    AddScript("PlainScript", "");
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"Nothing", "Instance of Nothing couldn't be created because there is no script with that name."},
        {"Ghost", "Instance of Ghost couldn't be created. All script needs to successfully compile first!"},
        {"PlainScript",
            "Instance of PlainScript couldn't be created. The the script class needs to derive from ScriptableObject."},
    };
    for (const auto& c : cases)
    {
        LogEntries log;
        EXPECT_EQ(ScriptableObject::CreateInstance(Text(c.name)), nullptr) << c.name;
        ASSERT_EQ(LogEntries::Entries().size(), 1u) << c.name;
        // The whole text is compared, so a change to the engine's wording has to be repeated in
        // the table above.
        EXPECT_EQ(LogEntries::Entries()[0].message, c.message);
        EXPECT_EQ(LogEntries::Entries()[0].mode, kLogModeError) << c.name;
    }
    LogEntries log;
    EXPECT_EQ(ScriptableObject::CreateInstanceOfType(nullptr), nullptr);
    EXPECT_TRUE(LogEntries::Entries().empty()) << "a null type says nothing";
    // Creation by type skips the lookup by name, yet must report an unfit class with the same
    // text.
    EXPECT_EQ(ScriptableObject::CreateInstanceOfType(RadirEngine::TypeObjectOf<ScriptApiTests::PlainScript>()), nullptr);
    EXPECT_TRUE(log.Contains(
        "Instance of PlainScript couldn't be created. The the script class needs to derive from ScriptableObject."));
    // No attempt got as far as running a script's Awake or OnEnable.
    EXPECT_TRUE(ScriptApiTests::BehaviourLog().empty());
}

// A behaviour without a game object is still a component: only a data script's kind makes it an asset.
TEST_F(ScriptDataApi, OnlyADataScriptsKindMakesABehaviourWithoutAGameObjectAnAsset)
{
    // Builds a behaviour from its class ID and gives it a script, but never attaches it to a game
    // object. The two results therefore differ only in their script.
    auto detached = [&](const char* className, const char* namespaze)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(AddScript(className, namespaze)));
        return behaviour;
    };
    MonoBehaviour* plain = detached("PlainScript", "");
    MonoBehaviour* data = detached("NoteData", "ScriptTests");
    // The searches and unloads below work on managed objects, so the test stops here if either
    // wrapper is missing.
    ASSERT_NE(GetManagedWrapper(plain), nullptr);
    ASSERT_NE(GetManagedWrapper(data), nullptr);

    auto find = Native<managed::Array* (*)(managed::SystemType*)>("RadirEngine.Object::FindObjectsOfType");
    EXPECT_EQ(find(RadirEngine::TypeObjectOf<ScriptApiTests::PlainScript>())->GetLength(), 0u)
        << "no active game object, so no scene object";
    EXPECT_EQ(find(RadirEngine::TypeObjectOf<ScriptApiTests::NoteData>())->GetLength(), 1u);

    // The IDs are saved now because the data object is destroyed in the loop, after which it can
    // no longer be asked for its ID.
    const InstanceID plainID = plain->GetInstanceID();
    const InstanceID dataID = data->GetInstanceID();
    const struct
    {
        MonoBehaviour* asset;
        InstanceID id;
        bool unloaded;
    } cases[] = {{plain, plainID, false}, {data, dataID, true}};
    for (const auto& c : cases)
    {
        // Both are marked persistent, so the kind of script is the one thing left to decide the
        // outcome.
        c.asset->SetIsPersistent(true);
        LogEntries log;
        RadirEngine::Resources::UnloadAsset(static_cast<RadirEngine::Object*>(GetManagedWrapper(c.asset)));
        // Compares two truth values: the object must be gone exactly when the case expects an
        // unload. For the plain script the pointer is still set, so false equals false.
        EXPECT_EQ(Object::IDToPointer(c.id) == nullptr, c.unloaded) << c.id;
        // The refusal is logged in just the opposite case, so an unload that fails silently, or a
        // warning beside a successful one, is caught as well.
        EXPECT_EQ(log.Contains("UnloadAsset may only be used on individual assets and can not be used on "
                               "GameObject's / Components or AssetBundles"),
            !c.unloaded)
            << c.id;
    }
    // The plain behaviour survives the loop and is not in m_Made, so TearDown would not remove it.
    // The lookup by ID also copes with a failed run in which it was unloaded.
    if (Object* left = Object::IDToPointer(plainID))
    {
        left->SetIsPersistent(false);
        DestroyObjectNow(left);
    }
}

TEST_F(ScriptDataApi, MadeWithNewItWarnsOnceAndStillWorks)
{
    LogEntries log;
    // managed::New goes through the class's constructor, which has to create the native half
    // itself, since CreateInstance was not involved.
    ScriptApiTests::NoteData* made = Keep(managed::New<ScriptApiTests::NoteData>());
    ASSERT_EQ(LogEntries::Entries().size(), 1u);
    EXPECT_EQ(LogEntries::Entries()[0].message,
        "ScriptTests.NoteData must be instantiated using the ScriptableObject.CreateInstance method instead of new "
        "NoteData.");
    EXPECT_EQ(LogEntries::Entries()[0].mode, kLogModeScriptWarning);
    EXPECT_TRUE(IsLive(made));
    EXPECT_EQ(GetManagedWrapper(static_cast<Object*>(made->cachedPtr)), made) << "bound to this very instance";
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), (std::vector<std::string> {"NoteData.Awake", "NoteData.OnEnable"}));

    // The engine's own construction binds first; the constructor's call then does nothing.
    RadirEngine::ScriptableObject::Internal_CreateScriptableObject(made);
    // Still one entry: calling the creation function on an object that is already bound adds no
    // second warning.
    EXPECT_EQ(LogEntries::Entries().size(), 1u);
}
} // namespace PreferencesResourcesScriptDataCases
