/*
 * Exercises three transitions: clearing out the previous level, resetting state after a level
 * load, and unloading an asset bundle with its files. The tests record what happens through
 * callbacks that write to globals or static variables, and compare the record afterwards. Objects
 * are followed by instance ID, because references to them dangle once they are destroyed.
 * Callbacks, services and interfaces replaced by a test are put back before its expectations run,
 * so a failed assertion cannot leave them installed. The bundle tests build a real archive on
 * disk, mount it and load its objects before they unload.
 */
#include "Runtime/Player/LevelTransition.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Tests/LevelTransitionTestSupport.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Archive/ArchiveWriter.h"
#include "Runtime/Serialization/Archive/AssetBundleFileSystem.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Counted by instance ID, which stays usable after the object is gone. An object that is not
// destroyed gets no entry, which the check on the kept root relies on.
std::map<InstanceID, int> gDestroyCount;

void CountDestruction(void*, Object* object, int eventType)
{
    if (eventType == kObjectEventWillDestroy)
        ++gDestroyCount[object->GetInstanceID()];
}

// Global, because plain functions and lambdas without captures write to it; a test clears it
// before use.
std::vector<std::string> gTransitionTrace;

void TransitionTrace(std::string entry)
{
    gTransitionTrace.push_back(std::move(entry));
}

using LevelTransitionTests = LevelTransitionTest;
} // namespace

// ---- Unloading the previous level ------------------------------------------------------------

TEST_F(LevelTransitionTests, KeptAndPersistentObjectsSurviveTheRestGoes)
{
    Radir::GameObject& kept = MakeGameObject("Kept");
    Radir::GameObject& keptChild = MakeGameObject("KeptChild", &kept);
    Radir::GameObject& doomed = MakeGameObject("Doomed");
    Radir::GameObject& doomedChild = MakeGameObject("DoomedChild", &doomed);
    Radir::GameObject& persistent = MakeGameObject("Persistent");
    // The scene loader marks a kept object together with everything it reaches.
    MarkToKeep(kept);
    // Keeping is not inherited from the parent: without this the child would be destroyed although
    // its root stays.
    MarkToKeep(keptChild);
    persistent.SetIsPersistent(true);
    // Ids are taken while the objects exist; after the unload `doomed` and `doomedChild` must not
    // be touched.
    const InstanceID doomedTransform = doomed.GetTransform()->GetInstanceID();
    const InstanceID ids[] = {kept.GetInstanceID(), keptChild.GetInstanceID(), persistent.GetInstanceID(),
        doomed.GetInstanceID(), doomedChild.GetInstanceID()};

    ConsoleCapture console;
    UnloadPreviousLevel();

    EXPECT_TRUE(Alive(ids[0]));
    EXPECT_TRUE(Alive(ids[1]));
    EXPECT_TRUE(Alive(ids[2]));
    EXPECT_FALSE(Alive(ids[3]));
    EXPECT_FALSE(Alive(ids[4]));
    EXPECT_FALSE(Alive(doomedTransform));
    EXPECT_EQ(&keptChild.GetTransform()->GetParent()->GetGameObject(), &kept);
    persistent.SetIsPersistent(false);
}

TEST_F(LevelTransitionTests, EveryGameObjectIsDestroyedExactlyOnce)
{
    // Two nested hierarchies, a lone root and an unkept child below a kept root, which only the
    // second pass can reach.
    Radir::GameObject& root = MakeGameObject("Root");
    Radir::GameObject& child = MakeGameObject("Child", &root);
    Radir::GameObject& grandChild = MakeGameObject("GrandChild", &child);
    Radir::GameObject& lone = MakeGameObject("Lone");
    Radir::GameObject& keptRoot = MakeGameObject("KeptRoot");
    Radir::GameObject& strayChild = MakeGameObject("StrayChild", &keptRoot);
    MarkToKeep(keptRoot);
    gDestroyCount.clear();
    for (Radir::GameObject* gameObject : {&root, &child, &grandChild, &lone, &keptRoot, &strayChild})
        gameObject->AddEvent(&CountDestruction, nullptr);
    const InstanceID keptID = keptRoot.GetInstanceID();
    const std::vector<InstanceID> doomed = {root.GetInstanceID(), child.GetInstanceID(), grandChild.GetInstanceID(),
        lone.GetInstanceID(), strayChild.GetInstanceID()};

    ConsoleCapture console;
    UnloadPreviousLevel();

    for (InstanceID id : doomed)
    {
        // 0 would mean missed; 2 would mean destroyed with its root and then once more when its
        // own turn came.
        EXPECT_EQ(gDestroyCount[id], 1) << id;
        EXPECT_FALSE(Alive(id));
    }
    EXPECT_EQ(gDestroyCount.count(keptID), 0u);
    ASSERT_TRUE(Alive(keptID));
    EXPECT_EQ(keptRoot.GetTransform()->GetChildrenCount(), 0);
    // TearDown destroys the kept root later; without this the callback would count that too.
    keptRoot.RemoveEvent(&CountDestruction, nullptr);
}

TEST_F(LevelTransitionTests, ScenesAreForgottenAfterTheObjectsAndTheTimeIsPrinted)
{
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    // Read now: after the unload there is no active scene to ask.
    const int emptySceneHandle = scenes.GetActiveScene()->GetHandle();
    const InstanceID doomed = MakeGameObject("Doomed").GetInstanceID();

    // Static, so that the lambdas below need no captures. Static values also last across repeated
    // runs in one process, hence the explicit resets.
    static std::vector<int> unloadedHandles;
    static bool objectsGoneAtSlot3;
    static InstanceID watched;
    unloadedHandles.clear();
    objectsGoneAtSlot3 = false;
    watched = doomed;
    auto onSceneUnloaded = [](int handle) { unloadedHandles.push_back(handle); };
    // Runs during the unload. The watched id must already resolve to nothing, which proves that
    // the object went before this callback.
    auto onEarlierScenesUnloaded = [] { objectsGoneAtSlot3 = Object::IDToPointer(watched) == nullptr; };
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.sceneUnloaded.Register(onSceneUnloaded);
    callbacks.earlierScenesUnloadedForSingleLoad.Register(onEarlierScenesUnloaded);

    ConsoleCapture console;
    UnloadPreviousLevel();
    // Both calls get the same lambda variable, so the entry made above is the one removed. Doing
    // it before the ASSERT below keeps an early return from leaving it registered.
    callbacks.sceneUnloaded.Unregister(onSceneUnloaded);
    callbacks.earlierScenesUnloadedForSingleLoad.Unregister(onEarlierScenesUnloaded);

    EXPECT_EQ(unloadedHandles, std::vector<int> {emptySceneHandle});
    EXPECT_TRUE(objectsGoneAtSlot3);
    EXPECT_EQ(scenes.GetActiveScene(), nullptr);
    float milliseconds = -1.0f;
    char unit[8] = {};
    const std::string& text = console.Text();
    // Two conversions must succeed. The width 7 leaves room for the terminator in the 8 characters
    // of `unit`. A failed match returns here, so the later back() is not reached with an empty
    // text.
    ASSERT_EQ(sscanf(text.c_str(), "UnloadTime: %f %7s", &milliseconds, unit), 2) << text;
    EXPECT_GE(milliseconds, 0.0f);
    EXPECT_STREQ(unit, "ms");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    // Measured from the decimal point to the end: ".123456 ms" and the newline make 11 characters,
    // whatever digits stand before the point.
    EXPECT_EQ(text.size() - text.find('.'), std::string(".123456 ms\n").size()) << "six decimals";
}

// ---- Resetting after a level load ------------------------------------------------------------

namespace
{
class TransitionRecordingAnimation : public IAnimation
{
public:
    void Update() override { TransitionTrace("animation"); }
};

void RecordDelayedCall(Object*, void* userData)
{
    TransitionTrace(static_cast<const char*>(userData));
}
} // namespace

TEST_F(LevelTransitionTests, AfterLoadResetRunsItsStepsInOrder)
{
    gTransitionTrace.clear();
    auto onLevelLoadReset = [] { TransitionTrace("slot8"); };
    GetGlobalCallbacks().beforeLevelLoadStateReset.Register(onLevelLoadReset);
    PlayerLoopServices services;
    // Each service leaves its name in the trace; the frame count passed to this one is part of the
    // entry, so a value other than 0 would fail.
    services.releaseUnusedRenderTextures
        = [](int frames) { TransitionTrace("renderTextures:" + std::to_string(frames)); };
    services.invalidateDeviceState = [] { TransitionTrace("deviceState"); };
    services.updatePendingRenderers = [] { TransitionTrace("renderers"); };
    SetPlayerLoopServices(services);
    TransitionRecordingAnimation animation;
    // The engine receives a pointer to a local object, so it has to be set back to null before the
    // test returns.
    SetIAnimation(&animation);
    QualitySettingsAppliers appliers;
    appliers.setLODBias = [](float) { TransitionTrace("quality"); };
    SetQualitySettingsAppliers(appliers);

    auto* physics = static_cast<AfterLoadRecorder*>(
        Object::CreateByClassID(AfterLoadRecorder::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kPhysicsManagerSlot, physics);
    auto* delayedCalls = static_cast<DelayedCallManager*>(
        Object::CreateByClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kDelayedCallManagerSlot, delayedCalls);
    auto* quality = static_cast<QualitySettings*>(
        Object::CreateByClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    quality->Reset();
    SetGameManager(kQualitySettingsSlot, quality);
    const InstanceID target = MakeGameObject("Target").GetInstanceID();
    // Writable arrays convert to untyped user data without a cast. Static storage keeps them valid
    // after the test body, when the second call is still queued.
    static char afterLoad[] = "delayed:16";
    static char everyFrame[] = "delayed:2";
    delayedCalls->Schedule(&RecordDelayedCall, target, afterLoad, nullptr, 16, 0.0f, 0.0f);
    // Due at once like the call above, so the run mode alone keeps it in the queue.
    delayedCalls->Schedule(&RecordDelayedCall, target, everyFrame, nullptr, kRunDynamicFrameRate, 0.0f, 0.0f);

    SettingsLogCapture log;
    LogMessageOnce("told once per level", kLogModeLog, 0);
    // This second call is swallowed. The reset forgets which messages were shown, so the call
    // after it prints again: three calls, two messages.
    LogMessageOnce("told once per level", kLogModeLog, 0);
    ResetAfterLevelLoad();
    LogMessageOnce("told once per level", kLogModeLog, 0);

    GetGlobalCallbacks().beforeLevelLoadStateReset.Unregister(onLevelLoadReset);
    SetPlayerLoopServices(PlayerLoopServices {});
    SetIAnimation(nullptr);
    SetQualitySettingsAppliers(QualitySettingsAppliers {});

    const std::vector<std::string> expected
        = {"slot8", "renderTextures:0", "deviceState", "animation", "renderers", "delayed:16", "quality"};
    EXPECT_EQ(gTransitionTrace, expected);
    EXPECT_EQ(physics->modes, std::vector<int> {kAwakeDefault});
    EXPECT_EQ(delayedCalls->GetQueuedCallCount(), 1u) << "the every-frame call waits for its pass";
    EXPECT_EQ(std::count(log.Messages().begin(), log.Messages().end(), "told once per level"), 2);
}

// The steps of absent managers are skipped; the engine's own still run.
TEST_F(LevelTransitionTests, AfterLoadResetWithoutOptionalManagersDoesNothingHarmful)
{
    gTransitionTrace.clear();
    auto onLevelLoadReset = [] { TransitionTrace("slot8"); };
    GetGlobalCallbacks().beforeLevelLoadStateReset.Register(onLevelLoadReset);
    SettingsLogCapture log;
    // Uses a text of its own: the test above ends with its message already shown, and the same
    // text could be swallowed here.
    LogMessageOnce("told once per level without managers", kLogModeLog, 0);
    ResetAfterLevelLoad();
    LogMessageOnce("told once per level without managers", kLogModeLog, 0);
    GetGlobalCallbacks().beforeLevelLoadStateReset.Unregister(onLevelLoadReset);

    EXPECT_EQ(gTransitionTrace, std::vector<std::string> {"slot8"});
    EXPECT_EQ(std::count(log.Messages().begin(), log.Messages().end(), "told once per level without managers"), 2);
}

// ---- Unloading an asset bundle's files -------------------------------------------------------

namespace
{
constexpr const char* kBundleFile = "CAB-transition";
// Made of the archive file system's prefix, the mount point set in LoadBundle and the node name; a
// change to one of those has to be made here too.
constexpr const char* kBundlePath = "archive:/CAB-transition/CAB-transition";
constexpr const char* kBundleName = "levels";

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Asks the operating system directly, so the answer does not depend on the engine's file system.
bool PathExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class BundleUnloadTests : public LevelTransitionTest
{
protected:
    // A bundle archive with one serialized file of three assets (path ids 1 to 3), the first
    // the bundle object itself when `bundleInFile`, and a companion resource that is not a
    // serialized file. The archive is mounted, the file opened and every object loaded.
    AssetBundle& LoadBundle(bool bundleInFile)
    {
        std::vector<WriteObjectEntry> entries;
        for (int64_t pathID = 1; pathID <= 3; ++pathID)
        {
            // With `bundleInFile` false all three are PreloadData; with true, path id 1 is the
            // AssetBundle.
            const int classID = pathID == 1 && bundleInFile ? AssetBundle::kClassID : PreloadData::kClassID;
            Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
            object->SetName(("asset" + std::to_string(pathID)).c_str());
            entries.push_back({object, pathID});
        }
        const std::string loose = PathTo(kBundleFile);
        EXPECT_TRUE(GetPersistentManager()->WriteFile(loose.c_str(), entries.data(), int(entries.size())));
        // The originals go and the loose file is unloaded, so the objects checked later are the
        // ones read from the archive.
        for (const WriteObjectEntry& entry : entries)
            DestroyObjectNow(entry.object);
        GetPersistentManager()->UnloadStream(loose.c_str());

        const std::vector<uint8_t> bytes = ReadWholeFile(loose);
        const std::string archivePath = PathTo("bundle.radir");
        ArchiveWriter writer;
        uint32_t crc = 0;
        const char resource[] = "res!";
        EXPECT_TRUE(writer.Open(archivePath.c_str(), false, false));
        EXPECT_TRUE(writer.BeginChunkedBlock(0, 0, 65536));
        EXPECT_TRUE(writer.AddData(bytes.data(), bytes.size()));
        EXPECT_TRUE(writer.AddData(resource, 4));
        EXPECT_TRUE(writer.AddNode(kBundleFile, kArchiveNodeSerializedFile, 0, bytes.size()));
        // Offsets count within the added data: the serialized file fills the first bytes.size()
        // bytes, and the resource begins right behind it.
        EXPECT_TRUE(writer.AddNode("CAB-transition.resS", 0, bytes.size(), 4));
        EXPECT_TRUE(writer.Finalize(crc));

        m_Archive = NewFileObject<ArchiveStorageReader>(kMemFile);
        EXPECT_EQ(m_Archive->Initialize(archivePath.c_str(), 0), 0);
        m_Archive->Close();
        m_Archive->SetMountPoint("CAB-transition/");
        EXPECT_TRUE(GetAssetBundleFileSystem()->MountArchive(m_Archive));
        EXPECT_TRUE(GetPersistentManager()->LoadExternalStream(kBundlePath, kBundlePath, 256));
        dynamic_array<InstanceID> loaded(kMemTempAlloc);
        EXPECT_EQ(GetPersistentManager()->LoadFileCompletely(kBundlePath, nullptr, &loaded, 0, nullptr), 0);
        GetPersistentManager()->AwakeAllThreadedObjects();
        m_Loaded.assign(loaded.begin(), loaded.end());
        EXPECT_EQ(m_Loaded.size(), 3u);

        // A bundle read from its own file is the first loaded object and already counted in
        // m_Loaded; otherwise it is a fourth object, tied to no file.
        AssetBundle* bundle = bundleInFile ? Object::DynamicCast<AssetBundle>(Object::IDToPointer(m_Loaded[0]))
                                           : static_cast<AssetBundle*>(Object::CreateByClassID(
                                               AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_WorkingFolder = PathTo("working");
        // Fails if the folder exists, so a second LoadBundle in one test needs the first one's
        // folder gone.
        EXPECT_EQ(mkdir(m_WorkingFolder.c_str(), 0755), 0);
        std::ofstream(m_WorkingFolder + "/__data") << "data";
        // From here the bundle holds the archive. A test that closes the files by hand takes it
        // back with TakeArchive and releases it itself.
        bundle->SetArchive(m_Archive);
        // Passing false marks the folder as temporary, to be deleted on unload; a test passes true
        // to have it kept.
        bundle->SetFolder(m_WorkingFolder.c_str(), false);
        bundle->SetAssetBundleName(kBundleName);
        GetAssetBundleManager().AddAssetBundle(*bundle);
        return *bundle;
    }

    ArchiveStorageReader* m_Archive = nullptr;
    std::vector<InstanceID> m_Loaded;
    std::string m_WorkingFolder;
};
} // namespace

TEST_F(BundleUnloadTests, UnloadingWithObjectsDestroysThemAndReleasesEverything)
{
    // Both kinds of bundle are tried, since one is among the objects of its file and the other is
    // not.
    for (bool bundleInFile : {false, true})
    {
        SCOPED_TRACE(bundleInFile ? "bundle object read from its file" : "bundle object made at run time");
        AssetBundle& bundle = LoadBundle(bundleInFile);
        const InstanceID bundleID = bundle.GetInstanceID();
        ASSERT_EQ(GetAssetBundleManager().FindAssetBundle(kBundleName), &bundle);

        // `bundle` dangles from here on; the checks go through ids, names and paths.
        AssetBundle::Unload(bundle, true);

        for (InstanceID id : m_Loaded)
            EXPECT_FALSE(Alive(id));
        EXPECT_FALSE(Alive(bundleID));
        EXPECT_EQ(GetAssetBundleManager().FindAssetBundle(kBundleName), nullptr);
        EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded(kBundlePath));
        EXPECT_FALSE(FileEntry(kBundlePath).Exists()) << "the archive is unmounted";
        EXPECT_FALSE(GetAssetBundleFileSystem()->IsMounted());
        EXPECT_FALSE(PathExists(m_WorkingFolder)) << "a temporary working folder is deleted";
        // The loose file and the archive remain and are removed for the next pass. The star stands
        // outside the quotes so that the shell expands it; the fixture folder itself stays for
        // TearDown.
        const std::string cleanup = "rm -rf '" + m_Folder + "'/*";
        ASSERT_EQ(system(cleanup.c_str()), 0);
    }
}

TEST_F(BundleUnloadTests, UnloadingWithoutObjectsLeavesThemAliveAndDetached)
{
    AssetBundle& bundle = LoadBundle(false);
    const InstanceID bundleID = bundle.GetInstanceID();
    bundle.SetFolder(m_WorkingFolder.c_str(), true);

    AssetBundle::Unload(bundle, false);

    EXPECT_FALSE(Alive(bundleID));
    for (InstanceID id : m_Loaded)
    {
        ASSERT_TRUE(Alive(id));
        EXPECT_EQ(GetPersistentManager()->InstanceIDToLocalIdentifier(id).pathID, 0) << "no longer tied to its file";
        EXPECT_STRNE(Object::IDToPointer(id)->GetName(), "");
    }
    EXPECT_FALSE(GetPersistentManager()->IsStreamLoaded(kBundlePath));
    EXPECT_FALSE(GetAssetBundleFileSystem()->IsMounted());
    EXPECT_TRUE(PathExists(m_WorkingFolder + "/__data")) << "a cached folder stays in the cache";
}

TEST_F(BundleUnloadTests, UnloadingABundleWhoseFilesAreGoneLogsAndChangesNothing)
{
    AssetBundle& bundle = LoadBundle(false);
    // Taking the archive makes this test its owner, and leaves the bundle with none when Unload
    // runs.
    ArchiveStorageReader* archive = bundle.TakeArchive();
    // The first unload of these files: the bundle record stays, without its archive.
    GetPersistentManager()->UnloadStream(kBundlePath);
    // Unmounted before the release, so that the file system is not left with a pointer to a freed
    // archive.
    GetAssetBundleFileSystem()->UnmountArchive(archive);
    archive->Release(kMemFile);
    const InstanceID bundleID = bundle.GetInstanceID();

    SettingsLogCapture log;
    // Passing true asks for the objects to be destroyed as well. With the files gone, Unload takes
    // the bundle out of the registry and logs, but leaves the objects and the working folder
    // alone.
    AssetBundle::Unload(bundle, true);

    EXPECT_EQ(log.Messages(), std::vector<std::string> {"Resource file has already been unloaded."});
    EXPECT_EQ(GetAssetBundleManager().FindAssetBundle(kBundleName), nullptr) << "unregistered all the same";
    EXPECT_TRUE(Alive(bundleID));
    for (InstanceID id : m_Loaded)
        EXPECT_TRUE(Alive(id));
    EXPECT_TRUE(PathExists(m_WorkingFolder + "/__data"));
}

TEST_F(BundleUnloadTests, DestroyedBundleLeavesTheRegistry)
{
    AssetBundle& bundle = LoadBundle(false);
    ArchiveStorageReader* archive = bundle.TakeArchive();
    // Destroyed directly, without Unload, so dropping the registry entry is up to the destruction
    // itself. The stream and the archive are then closed by hand.
    DestroyObjectNow(&bundle);
    EXPECT_EQ(GetAssetBundleManager().FindAssetBundle(kBundleName), nullptr);
    GetPersistentManager()->UnloadStream(kBundlePath);
    GetAssetBundleFileSystem()->UnmountArchive(archive);
    archive->Release(kMemFile);
}
