/*
 * Checks which objects a collection of unused assets deletes and what it prints. Each test builds
 * a small graph of native objects, sometimes with managed objects pointing into it, calls
 * UnloadUnusedAssets and looks up by instance ID what is left. The fixture registers the test
 * classes, captures the console text and resets the static state shared by hooks and tests. Tests
 * of the managed side call InstallManagedHooks first, which starts the scripting runtime if
 * necessary and installs the hooks through which the collection reads wrappers, scripts and
 * coroutines.
 */
#include "Runtime/Serialization/UnloadUnusedAssets.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace UnloadUnusedAssetsTests
{
// Test classes whose serialized fields are two references: a material-like asset (its texture in
// m_Reference), a scene renderer (its material), and stand-ins under the fixed ids the collection
// treats specially: an asset bundle (an asset it lists) and a script behaviour (its script, and in
// m_Extra a serialized script field, which the managed side stands for once it is included).
#define GC_TEST_CLASS(Name, Base, ID)                                                                                  \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        RADIR_OBJECT_CLASS(Name, Base, ID)                                                                             \
                                                                                                                       \
    public:                                                                                                            \
        Name(MemoryLabel label, ObjectCreationMode mode)                                                               \
            : Base(label, mode)                                                                                        \
        {                                                                                                              \
        }                                                                                                              \
        RADIR_DECLARE_RUN_TRANSFER                                                                                     \
        template<class TransferFunction> void Transfer(TransferFunction& transfer)                                     \
        {                                                                                                              \
            Super::Transfer(transfer);                                                                                 \
            transfer.Transfer(m_Reference, "m_Reference");                                                             \
            transfer.Transfer(m_Extra, "m_Extra");                                                                     \
        }                                                                                                              \
        PPtr<Object> m_Reference;                                                                                      \
        PPtr<Object> m_Extra;                                                                                          \
    };                                                                                                                 \
    RADIR_IMPLEMENT_OBJECT_CLASS(Name)                                                                                 \
    RADIR_IMPLEMENT_RUN_TRANSFER(Name)

// The renderer and the behaviour derive from Component so that they can be attached to a game
// object, while the other two stand alone as assets. The numbers 142 and 114 must stay as they are
// for the special treatment to apply.
GC_TEST_CLASS(GCTestMaterial, NamedObject, 316)
GC_TEST_CLASS(GCTestRenderer, Radir::Component, 317)
GC_TEST_CLASS(GCTestAssetBundle, NamedObject, 142)
GC_TEST_CLASS(GCTestBehaviour, Radir::Component, 114)

// The managed side: a wrapper base laid out as every engine-object wrapper, and a class whose
// instance field and static field hold references.
struct GCTestWrapper : managed::EngineObject
{
};
RADIR_MANAGED_TYPE(GCTestWrapper);
struct GCTestHolder : managed::Object
{
    managed::Object* held;
    // Serves as the root of managed reachability in these tests: whatever hangs from it counts as
    // referenced until it is set back to null.
    static inline managed::Object* s_Held = nullptr;
};
RADIR_MANAGED_TYPE(GCTestHolder);

RADIR_MANAGED_CLASS(GCTestWrapper, managed::Object, "GCTests", "Wrapper") { }
RADIR_MANAGED_CLASS(GCTestHolder, managed::Object, "GCTests", "Holder")
{
    // Both references are declared to the runtime, so the walk can go from the static to a holder
    // and from the holder to the wrapper in its field.
    RADIR_FIELD(held);
    RADIR_STATIC_FIELD(s_Held);
}
const managed::ImageDefinition kImage = managed::MakeImageDefinition<GCTestWrapper, GCTestHolder>("GCTests.dll");

// Starts the runtime at most once in the process and returns true at once if it already runs. No
// test stops it, so later tests share it. Returns false if the folder or the metadata could not be
// made, or if the start fails.
bool StartManagedRuntime()
{
    if (managed::Runtime::IsStarted())
        return true;
    // A static initializer, so the image is registered and the metadata written a single time. A
    // failure leaves the string empty, and later calls then return false without trying again.
    static const std::string folder = []
    {
        // mkdtemp replaces the six X in place, which is why it gets the string's own writable
        // buffer. Afterwards pattern holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-gc-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return std::string();
        std::filesystem::create_directories(std::filesystem::path(pattern) / managed::MetadataFile::kFolderName);
        // Comes before writing the metadata, so that the test classes are already in the registry
        // then.
        managed::Registry::RegisterImage(kImage);
        std::string error;
        if (!managed::MetadataFile::Write(pattern + "/Metadata/global-metadata.dat", &error))
            return std::string();
        return pattern;
    }();
    if (folder.empty())
        return false;
    const char* arguments[] = {""};
    managed::Runtime::SetCommandLine(1, arguments);
    managed::Runtime::SetFolders(folder.c_str(), folder.c_str());
    const bool started = managed::Runtime::Start("RI2ZIZ Root Domain");
    // The files serve the start alone, so the folder is removed whether or not the start
    // succeeded.
    std::filesystem::remove_all(folder);
    return started;
}

// What the scripting bridge installs, over the test classes.
std::vector<InstanceID> s_NotifiedBeforeUnload;
// Filled together with the list above, one entry per notification. It holds what the ID resolved
// to during the call, so null would mean that the object was already gone. Compare these pointers
// with null but do not follow them, as the objects are deleted afterwards.
std::vector<Object*> s_NotifiedWhileAlive;
// Reported by the hook below for whichever behaviour it is asked about, so a test with several
// behaviours would give them all this one.
managed::Object* s_Coroutine = nullptr;

// The entries are matched by position: the wrapper class, the instance ID in a wrapper, the script
// of a behaviour, the managed objects held by its coroutines, and the notice before unloading. The
// lambdas capture nothing and share state with the tests through the statics above.
const UnusedAssetScriptingHooks kScriptingHooks = {
    []() { return managed::ClassOf<GCTestWrapper>(); },
    [](ScriptingObjectPtr wrapper) { return InstanceID(static_cast<managed::EngineObject*>(wrapper)->instanceID); },
    [](Object& behaviour) { return static_cast<GCTestBehaviour&>(behaviour).m_Reference.GetInstanceID(); },
    [](Object&, void (*visit)(ScriptingObjectPtr, void*), void* userData)
    {
        if (s_Coroutine != nullptr)
            visit(s_Coroutine, userData);
    },
    [](Object& behaviour)
    {
        s_NotifiedBeforeUnload.push_back(behaviour.GetInstanceID());
        s_NotifiedWhileAlive.push_back(Object::IDToPointer(behaviour.GetInstanceID()));
    },
};

std::string s_Console;

int CaptureConsole(int logType, const char* format, va_list args)
{
    // Messages of other types are left out of s_Console, because the tests compare its text from
    // the first character on.
    if (logType != kLogTypeConsole)
        return 1;
    char buffer[512];
    vsnprintf(buffer, sizeof(buffer), format, args);
    // Appended, since one collection prints more than one line. Output beyond 511 characters per
    // call would be cut off.
    s_Console += buffer;
    return 0;
}

class UnloadUnusedAssetsTest : public SceneFileTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        // Extends the base list instead of replacing it, as the tests also need the base's
        // classes. A new test class has to be added here too.
        std::vector<ClassRegistration> classes = SceneFileTest::Classes();
        classes.push_back(&PreloadData::RegisterClass);
        classes.push_back(&ResourceManager::RegisterClass);
        classes.push_back(&GCTestMaterial::RegisterClass);
        classes.push_back(&GCTestRenderer::RegisterClass);
        classes.push_back(&GCTestAssetBundle::RegisterClass);
        classes.push_back(&GCTestBehaviour::RegisterClass);
        return classes;
    }
    void SetUp() override
    {
        SceneFileTest::SetUp();
        // Installed after the base setup, so whatever that prints stays out of the captured text.
        SetConsoleHandler(&CaptureConsole);
        s_Console.clear();
        s_NotifiedBeforeUnload.clear();
        s_NotifiedWhileAlive.clear();
        s_Coroutine = nullptr;
        GCTestHolder::s_Held = nullptr;
    }
    void TearDown() override
    {
        // The hooks go first, then the static references, so neither reaches the next test. That
        // matters for the test without the managed heap, which depends on no hooks being
        // installed.
        SetUnusedAssetScriptingHooks(nullptr);
        SetConsoleHandler(nullptr);
        GCTestHolder::s_Held = nullptr;
        s_Coroutine = nullptr;
        // One test puts its ResourceManager into this table. Clearing it before the base teardown
        // keeps the entry from outlasting the test.
        GetGameManagerTable().Clear();
        SceneFileTest::TearDown();
    }

    // The "texture" is just another object of the same class; only its place in m_Reference gives
    // it that role. With no argument the reference is null and the material reaches nothing.
    GCTestMaterial* MakeMaterial(Object* texture = nullptr)
    {
        GCTestMaterial* material = Create<GCTestMaterial>();
        material->m_Reference = texture;
        return material;
    }
    // A game object holding a renderer that uses the material.
    GCTestRenderer* MakeSceneRenderer(Object* material)
    {
        // Not marked persistent, which makes it part of a scene and so a root. The hierarchy test
        // marks its game objects persistent, and those can be collected.
        Radir::GameObject* gameObject = Create<Radir::GameObject>();
        gameObject->Reset();
        GCTestRenderer* renderer = Create<GCTestRenderer>();
        renderer->m_Reference = material;
        gameObject->AttachComponent(*renderer);
        return renderer;
    }
    void InstallManagedHooks()
    {
        // The runtime has to be up before the hooks are installed, because the first of them asks
        // for the class of GCTestWrapper.
        ASSERT_TRUE(StartManagedRuntime());
        SetUnusedAssetScriptingHooks(&kScriptingHooks);
    }
    // Links a managed object to a native one in one direction: the wrapper knows the object, but
    // nothing is stored in the object itself. The wrapper therefore keeps the object alive only
    // while it can be reached from a static or a coroutine, and the caller has to put it there.
    static managed::Object* WrapperOf(Object& object)
    {
        auto* wrapper
            = static_cast<managed::EngineObject*>(managed::Heap::AllocateObject(managed::ClassOf<GCTestWrapper>()));
        wrapper->instanceID = object.GetInstanceID();
        wrapper->cachedPtr = &object;
        return wrapper;
    }

    // Works on the ID, so it can be asked about an object that is already deleted. Tests for that
    // reason fetch the ID of an object they expect to lose before the collection, while its
    // pointer is still valid.
    static bool Alive(InstanceID instanceID) { return Object::IDToPointer(instanceID) != nullptr; }
    // Counts every registered object, including those the fixture created. Tests therefore compare
    // it with an earlier count and not with a fixed number.
    static int LiveCount() { return int(Object::GetInstanceIDMap()->size()); }
    // The second number is the count after the unloading: with 10 objects of which 2 go, the line
    // says 2 and 8.
    static std::string UnloadLine(int unloaded, int now)
    {
        char line[160];
        snprintf(line, sizeof(line), "\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
            unloaded, now);
        return line;
    }
};

TEST_F(UnloadUnusedAssetsTest, UnreferencedMaterialIsCollectedAndTheTwoLinesArePrinted)
{
    // The material refers to the texture, but nothing refers to the material. A reference from an
    // object that is itself unused does not count, so both go.
    GCTestMaterial* texture = MakeMaterial();
    GCTestMaterial* material = MakeMaterial(texture);
    const InstanceID materialID = material->GetInstanceID();
    const InstanceID textureID = texture->GetInstanceID();
    const int before = LiveCount();

    UnloadUnusedAssets(true);

    EXPECT_FALSE(Alive(materialID));
    EXPECT_FALSE(Alive(textureID));
    EXPECT_EQ(LiveCount(), before - 2);
    const std::string expectedUnload = UnloadLine(2, before - 2);
    // Compares just the beginning of the output; what follows it has to be the timing line.
    ASSERT_EQ(s_Console.compare(0, expectedUnload.size(), expectedUnload), 0) << s_Console;
    // The timing line, whatever the durations: parsed and printed again, it must come back byte for byte.
    const char* timingFormat
        = "Total: %lf ms (FindLiveObjects: %lf ms CreateObjectMapping: %lf ms MarkObjects: %lf ms  "
          "DeleteObjects: %lf ms)\n\n";
    const std::string timing = s_Console.substr(expectedUnload.size());
    double ms[5] = {};
    // A blank in a scanf format matches any amount of white space, so parsing alone would miss
    // wrong spacing. Printing the five values again with the same format and comparing the text
    // catches that.
    ASSERT_EQ(sscanf(timing.c_str(), timingFormat, &ms[0], &ms[1], &ms[2], &ms[3], &ms[4]), 5) << timing;
    char reprinted[256];
    snprintf(reprinted, sizeof(reprinted), timingFormat, ms[0], ms[1], ms[2], ms[3], ms[4]);
    EXPECT_EQ(timing, reprinted);
    // The four phases lie within the total. The small allowance covers the rounding of the printed
    // values to six decimals.
    EXPECT_GE(ms[0], ms[1] + ms[2] + ms[3] + ms[4] - 0.001);
}

TEST_F(UnloadUnusedAssetsTest, SceneComponentKeepsWhatItReachesAndNothingElse)
{
    GCTestMaterial* texture = MakeMaterial();
    GCTestMaterial* used = MakeMaterial(texture);
    // Shares the texture with the used material. The texture has to survive through one user
    // although the other is deleted.
    GCTestMaterial* unused = MakeMaterial(texture);
    GCTestRenderer* renderer = MakeSceneRenderer(used);
    const InstanceID gameObjectID = renderer->GetGameObject().GetInstanceID();

    const InstanceID unusedID = unused->GetInstanceID();

    UnloadUnusedAssets(true);

    EXPECT_TRUE(Alive(used->GetInstanceID()));
    EXPECT_TRUE(Alive(texture->GetInstanceID())) << "followed through the material";
    EXPECT_TRUE(Alive(renderer->GetInstanceID()));
    EXPECT_TRUE(Alive(gameObjectID));
    EXPECT_FALSE(Alive(unusedID));
}

TEST_F(UnloadUnusedAssetsTest, HideFlag32KeepsTheAssetAndWhatItReferences)
{
    GCTestMaterial* texture = MakeMaterial();
    GCTestMaterial* kept = MakeMaterial(texture);
    kept->SetHideFlags(32);
    GCTestMaterial* otherFlags = MakeMaterial();
    // 61 without 32 is 29, that is 16 + 8 + 4 + 1. These flags together do not keep an asset, so
    // the test ties the effect to the value 32 alone.
    otherFlags->SetHideFlags(61 & ~32);

    const InstanceID otherFlagsID = otherFlags->GetInstanceID();

    UnloadUnusedAssets(true);

    EXPECT_TRUE(Alive(kept->GetInstanceID()));
    EXPECT_TRUE(Alive(texture->GetInstanceID()));
    EXPECT_FALSE(Alive(otherFlagsID));
}

TEST_F(UnloadUnusedAssetsTest, PreloadDataResourceManagerAndAssetBundleKeepNothingAlive)
{
    GCTestMaterial* listedByPreload = MakeMaterial();
    GCTestMaterial* listedByResources = MakeMaterial();
    GCTestMaterial* listedByBundle = MakeMaterial();
    PreloadData* preload = Create<PreloadData>();
    preload->m_Assets.push_back(PPtr<Object>(listedByPreload));
    // Keeps the PreloadData itself alive. The listed asset can then be lost only because the list
    // is not followed, not because its owner was deleted.
    preload->SetHideFlags(32);
    ResourceManager* resources = Create<ResourceManager>();
    resources->AddResource("materials/listed", listedByResources);
    // The slot in the manager table is what makes this object a root; it has no flag and nothing
    // refers to it.
    SetGameManager(kResourceManagerSlot, resources);
    GCTestAssetBundle* bundle = Create<GCTestAssetBundle>();
    bundle->m_Reference = listedByBundle;

    const InstanceID listedByPreloadID = listedByPreload->GetInstanceID();
    const InstanceID listedByResourcesID = listedByResources->GetInstanceID();
    const InstanceID listedByBundleID = listedByBundle->GetInstanceID();

    UnloadUnusedAssets(true);

    EXPECT_TRUE(Alive(preload->GetInstanceID()));
    EXPECT_TRUE(Alive(resources->GetInstanceID())) << "a global manager is a root";
    EXPECT_TRUE(Alive(bundle->GetInstanceID())) << "bundles are never collected";
    EXPECT_FALSE(Alive(listedByPreloadID));
    EXPECT_FALSE(Alive(listedByResourcesID));
    EXPECT_FALSE(Alive(listedByBundleID));
}

TEST_F(UnloadUnusedAssetsTest, NoCandidatesLogsZeroAndTheUnchangedCount)
{
    // An object in a scene and a flagged asset are both kept from the start, so there is nothing
    // to delete and the count must not change.
    MakeSceneRenderer(nullptr);
    MakeMaterial()->SetHideFlags(32);
    const int before = LiveCount();

    UnloadUnusedAssets(true);

    EXPECT_EQ(LiveCount(), before);
    // With start position 0, rfind can match at the very beginning only, so this asks whether the
    // output starts with the line.
    EXPECT_EQ(s_Console.rfind(UnloadLine(0, before), 0), 0u) << s_Console;
}

// A stored prefab-like hierarchy: game objects and transforms loaded from a file are collected
// as a whole unless something holds them, and then are kept as a whole.
TEST_F(UnloadUnusedAssetsTest, PersistentHierarchyIsKeptOrCollectedAsAWhole)
{
    struct Prefab
    {
        Radir::GameObject* root;
        Transform* rootTransform;
        Radir::GameObject* child;
        Transform* childTransform;
        GCTestRenderer* childRenderer;
        GCTestMaterial* material;
    };
    auto makePrefab = [this]
    {
        Prefab prefab {};
        prefab.material = MakeMaterial();
        prefab.root = Create<Radir::GameObject>();
        prefab.rootTransform = Create<Transform>();
        // The raw calls connect the objects the way a loaded file would leave them, without the
        // steps of attaching a component to a live game object.
        prefab.root->AppendComponentRaw(*prefab.rootTransform);
        prefab.child = Create<Radir::GameObject>();
        prefab.childTransform = Create<Transform>();
        prefab.childRenderer = Create<GCTestRenderer>();
        prefab.childRenderer->m_Reference = prefab.material;
        prefab.child->AppendComponentRaw(*prefab.childTransform);
        prefab.child->AppendComponentRaw(*prefab.childRenderer);
        // Parent and child each store their own side of the link, so both have to be set. The walk
        // down from the root depends on the child list filled in the next line.
        prefab.childTransform->SetParentInternal(prefab.rootTransform);
        prefab.rootTransform->GetChildrenInternal().push_back(prefab.childTransform);
        for (Object* object : std::initializer_list<Object*> {prefab.root, prefab.rootTransform, prefab.child,
                 prefab.childTransform, prefab.childRenderer, prefab.material})
            object->SetIsPersistent(true);
        return prefab;
    };
    Prefab held = makePrefab();
    // Built exactly like the first one, so the missing reference to its root is the one difference
    // that can decide its fate.
    Prefab loose = makePrefab();
    // Held through its root game object alone; everything else is reached through the lists.
    MakeSceneRenderer(held.root);
    std::vector<InstanceID> looseIDs;
    for (Object* object : std::initializer_list<Object*> {
             loose.root, loose.rootTransform, loose.child, loose.childTransform, loose.childRenderer, loose.material})
        looseIDs.push_back(object->GetInstanceID());

    UnloadUnusedAssets(true);

    for (Object* object : std::initializer_list<Object*> {
             held.root, held.rootTransform, held.child, held.childTransform, held.childRenderer, held.material})
        EXPECT_TRUE(Alive(object->GetInstanceID())) << object->GetClassName();
    for (InstanceID instanceID : looseIDs)
        EXPECT_FALSE(Alive(instanceID));
}

TEST_F(UnloadUnusedAssetsTest, MarkingHooksReceiveTheContext)
{
    // Static, because the hook may not capture anything if it is to be registered as a plain
    // function.
    static InstanceID s_Held;
    GCTestMaterial* texture = MakeMaterial();
    s_Held = MakeMaterial(texture)->GetInstanceID();
    auto hook = [](GCMarkingContext& context) { GCMarkInstanceID(s_Held, context); };
    GetGlobalCallbacks().markUnusedAssetRoots.Register(hook);

    UnloadUnusedAssets(true);
    // Removed before the checks, so a failing one cannot leave the hook registered for later
    // tests.
    GetGlobalCallbacks().markUnusedAssetRoots.Unregister(hook);

    EXPECT_TRUE(Alive(s_Held));
    // An ID marked by a hook is scanned like any other root, so the texture behind the material
    // stays too.
    EXPECT_TRUE(Alive(texture->GetInstanceID()));
}

// References are followed only to loaded objects: a stored object nobody loaded stays on disk,
// and a hook that loads one anyway is reported.
TEST_F(UnloadUnusedAssetsTest, MarkingLoadsNothingAndReportsWhatWasLoadedAnyway)
{
    const std::string path = PathTo("sharedassets0.assets");
    GCTestMaterial* stored = MakeMaterial();
    GCTestMaterial* storedUser = MakeMaterial(stored);
    // After this both objects exist in the file alone, the user under path ID 1 and the object it
    // refers to under 2. The test needs new instance IDs for them, which it asks for by path.
    WriteAndForget(path, {{storedUser, 1}, {stored, 2}});
    const InstanceID userID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1);
    const InstanceID storedID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2);
    // Loads the user but not what it refers to; the next line confirms that. Without this state
    // the test would prove nothing about following references into files.
    ASSERT_NE(DereferencePPtr(userID), nullptr);
    ASSERT_FALSE(Alive(storedID));
    MakeSceneRenderer(Object::IDToPointer(userID));

    {
        // Lives in its own block, so the messages of this first run are separate from those of the
        // second.
        LogCapture log;
        UnloadUnusedAssets(true);
        EXPECT_TRUE(Alive(userID));
        EXPECT_FALSE(Alive(storedID)) << "the reference was not followed into the file";
        EXPECT_TRUE(log.Messages().empty());
    }

    static InstanceID s_ToLoad;
    s_ToLoad = storedID;
    // Breaks the rule on purpose by resolving a stored reference while the marking is under way.
    auto loadingHook = [](GCMarkingContext&) { DereferencePPtr(s_ToLoad); };
    GetGlobalCallbacks().markUnusedAssetRoots.Register(loadingHook);
    LogCapture log;
    UnloadUnusedAssets(true);
    GetGlobalCallbacks().markUnusedAssetRoots.Unregister(loadingHook);
    EXPECT_TRUE(log.Contains(
        "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes."));
    EXPECT_TRUE(Alive(storedID)) << "an object loaded meanwhile is not a candidate";
}

TEST_F(UnloadUnusedAssetsTest, ManagedStaticKeepsAMaterialAndWhatItReferences)
{
    InstallManagedHooks();
    GCTestMaterial* texture = MakeMaterial();
    GCTestMaterial* held = MakeMaterial(texture);
    GCTestMaterial* notHeld = MakeMaterial();
    auto* holder = static_cast<GCTestHolder*>(managed::Heap::AllocateObject(managed::ClassOf<GCTestHolder>()));
    // Builds the chain that the collection has to walk: static, holder, wrapper, native material
    // and from there its texture. The first part is managed, the rest native.
    holder->held = WrapperOf(*held);
    GCTestHolder::s_Held = holder;
    // An unreachable wrapper keeps nothing.
    managed::Object* dropped = WrapperOf(*notHeld);
    (void)dropped;

    const InstanceID notHeldID = notHeld->GetInstanceID();
    const InstanceID heldID = held->GetInstanceID();

    UnloadUnusedAssets(true);

    EXPECT_TRUE(Alive(held->GetInstanceID()));
    EXPECT_TRUE(Alive(texture->GetInstanceID())) << "what the walk reports is scanned too";
    EXPECT_FALSE(Alive(notHeldID));

    // Without the managed heap the static no longer counts.
    UnloadUnusedAssets(false);
    EXPECT_FALSE(Alive(heldID));
}

TEST_F(UnloadUnusedAssetsTest, BehavioursFollowTheirManagedSideAndAreNotifiedBeforeUnload)
{
    InstallManagedHooks();
    // Four assets that differ in how they are reached: as the script of the behaviour, through its
    // serialized field alone, through the coroutine, and as the texture of the one from the
    // coroutine.
    GCTestMaterial* script = MakeMaterial();
    GCTestMaterial* serializedOnly = MakeMaterial();
    GCTestMaterial* viaCoroutine = MakeMaterial();
    GCTestMaterial* viaCoroutineTexture = MakeMaterial();
    viaCoroutine->m_Reference = viaCoroutineTexture;

    Radir::GameObject* gameObject = Create<Radir::GameObject>();
    gameObject->Reset();
    GCTestBehaviour* attached = Create<GCTestBehaviour>();
    attached->m_Reference = script;
    // With the hooks installed this native field is not followed, so the asset goes although an
    // attached behaviour refers to it.
    attached->m_Extra = serializedOnly;
    gameObject->AttachComponent(*attached);
    auto* holder = static_cast<GCTestHolder*>(managed::Heap::AllocateObject(managed::ClassOf<GCTestHolder>()));
    holder->held = WrapperOf(*viaCoroutine);
    // The visit hook hands over the holder, not the wrapper, so the walk has to continue through
    // its field to find the material.
    s_Coroutine = holder;

    // Belongs to no game object and is referenced by nothing, so it is deleted.
    GCTestBehaviour* detached = Create<GCTestBehaviour>();
    const InstanceID detachedID = detached->GetInstanceID();

    const InstanceID serializedOnlyID = serializedOnly->GetInstanceID();

    UnloadUnusedAssets(true);

    EXPECT_TRUE(Alive(attached->GetInstanceID()));
    EXPECT_TRUE(Alive(script->GetInstanceID()));
    EXPECT_TRUE(Alive(viaCoroutine->GetInstanceID()));
    EXPECT_TRUE(Alive(viaCoroutineTexture->GetInstanceID()));
    EXPECT_FALSE(Alive(serializedOnlyID)) << "the managed side stands for the serialized fields";
    EXPECT_FALSE(Alive(detachedID));
    // Exactly one entry: the attached behaviour is not notified. An assertion is used because the
    // next line reads the first element of the parallel list.
    ASSERT_EQ(s_NotifiedBeforeUnload, std::vector<InstanceID> {detachedID});
    EXPECT_NE(s_NotifiedWhileAlive[0], nullptr);
}

TEST_F(UnloadUnusedAssetsTest, WithoutTheManagedHeapABehaviourIsScannedLikeAnyObject)
{
    GCTestMaterial* serialized = MakeMaterial();
    Radir::GameObject* gameObject = Create<Radir::GameObject>();
    gameObject->Reset();
    GCTestBehaviour* behaviour = Create<GCTestBehaviour>();
    // The same field that is ignored in the test before. Here no hooks are installed, so the
    // serialized reference is the one way to the asset and has to count, even though the managed
    // heap is asked for below.
    behaviour->m_Extra = serialized;
    gameObject->AttachComponent(*behaviour);

    UnloadUnusedAssets(true);

    EXPECT_TRUE(Alive(serialized->GetInstanceID()));
}
} // namespace UnloadUnusedAssetsTests
