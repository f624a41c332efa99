/*
 * Takes the player from process start to a loaded first scene, and back down again. Start-up runs
 * in stages that build on each other: process services, the engine with its first global managers,
 * graphics with the remaining managers, then the scene load. Along the way it fills hook tables
 * through which the player loop and the delayed calls reach the preload and time managers.
 * Shutdown takes the engine and the persistent manager down first and leaves the file system and
 * the thread's memory state to the final stop. The state kept here is a started flag, which guards
 * both ends, and the index of the scene to load first.
 */
#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Logging/LogHookDelivery.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/ApplicationPause.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Caching/AssetBundleCacheServices.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/ErrorLogFile.h"
#include "Runtime/Player/LevelTransition.h"
#include "Runtime/Player/PlayerHostServices.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/SceneManagerBuildListQuery.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Archive/ArchiveFileSystem.h"
#include "Runtime/Serialization/AssetBundles/StreamingBundleEntry.h"
#include "Runtime/Serialization/AssetBundles/WebArchiveStreamHooks.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/GameManagerLoading.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

namespace
{
constexpr const char* kGlobalManagersFile = "globalgamemanagers";
constexpr const char* kGlobalManagersAssetsFile = "globalgamemanagers.assets";
constexpr const char* kDataArchiveFile = "data.radir3d";
constexpr int kIPhonePlayerPlatform = 8;

// Main thread only.
bool gRuntimeStarted = false;

// The delayed calls read the time manager's clocks; 0 while no time manager is loaded.
double DelayedCallFixedTime()
{
    // Looked up on each call rather than cached, so the clock follows the time manager as it is
    // loaded and destroyed. The three functions below do the same.
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedTime() : 0.0;
}

double DelayedCallFrameTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameTime() : 0.0;
}

double DelayedCallTimeInEffect()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

int DelayedCallFrameCount()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// The initialisers are positional: their order has to match the members of DelayedCallTimeSource,
// and swapping two of the double-returning clocks would still compile. The table is installed by
// address, so it needs static lifetime.
constexpr DelayedCallTimeSource kTimeManagerTimeSource = {
    &DelayedCallFixedTime,
    &DelayedCallFrameTime,
    &DelayedCallTimeInEffect,
    &DelayedCallFrameCount,
};

void IntegrateLoadingOperations()
{
    GetPreloadManager().IntegrateOnMainThread();
}

// Drains the queue before stopping the manager, so operations already queued are completed rather
// than abandoned.
void FinishLoadingForQuit()
{
    GetPreloadManager().FinishAllOperations();
    StopPreloadManagerIfCreated();
}

// The player's own answers to what the loop, the delayed calls and the scene loader ask of the
// layers above them.
void InstallPlayerServices()
{
    // Copy, change, write back: entries that others put in the table, such as
    // warmUpPreloadedShaders, survive. Building a fresh PlayerLoopServices here would clear them.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.integrateLoadingOperations = &IntegrateLoadingOperations;
    services.finishLoadingForQuit = &FinishLoadingForQuit;
    services.updateStreamingBundles = &UpdateStreamingBundles;
    SetPlayerLoopServices(services);
    SetDelayedCallTimeSource(&kTimeManagerTimeSource);
    InstallLevelTransitionHooks();
    InstallAssetBundleCacheHooks();
    InstallWebArchiveStreamHooks();
    InstallSceneManagerBuildListQuery();
}

// Clears just the three loop entries and the time source set above, again through a copy so that
// the other entries stay. ShutdownPlayer calls it after CleanupEngine, so the hooks remain in
// place while the engine is taken down.
void RemovePlayerServices()
{
    PlayerLoopServices services = GetPlayerLoopServices();
    services.integrateLoadingOperations = nullptr;
    services.finishLoadingForQuit = nullptr;
    services.updateStreamingBundles = nullptr;
    SetPlayerLoopServices(services);
    SetDelayedCallTimeSource(nullptr);
}

// Host services are optional: a null entry is skipped without a message.
void CallHostService(void (*service)())
{
    if (service != nullptr)
        service();
}

// True when the build list has at least one entry; false also when no build settings are loaded.
// It does not check that a particular index lies within the list.
bool HasFirstScene()
{
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    return buildSettings != nullptr && !buildSettings->scenes.empty();
}

void LogNoFirstScene()
{
    WriteLogEntry("The build settings list no scenes, so there is no first scene to load.", 0, __FILE__, __LINE__,
        kLogModeError, 0);
}
} // namespace

void StartRuntime(int /*argumentCount*/, const char* const* /*arguments*/)
{
    if (gRuntimeStarted)
        return;
    // Runs ahead of the other services, so the main thread's identity is recorded before any of
    // them starts. The file system likewise exists before the start-up callbacks run.
    Thread::InitializeMainThreadID();
    gRuntimeStarted = true;
    GetMemoryManager().ThreadInitialize();
    InstallErrorLogFileFromEnvironment();
    CreateFileSystem();
    RunStartupCallbacks();
}

bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* contentsFolder)
{
    // Before the archive mount: the archive is laid over the current directory's files, and the
    // manager files below are opened by relative name.
    FileSystem::SetCurrentDirectory(dataFolder);
    // Created before InitializeEngine and destroyed in ShutdownPlayer after CleanupEngine, so it
    // outlives the engine at both ends.
    CreatePersistentManager();
    RegisterBuiltinResources(contentsFolder);
    if (!InitializeEngine())
    {
        PrintToConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    InstallPlayerServices();

    MountDataArchive(*GetFileSystem(), dataFolder, AppendPathComponent(dataFolder, kDataArchiveFile).c_str());
    if (!FileExists(AppendPathComponent(dataFolder, kGlobalManagersFile).c_str()))
    {
        PrintToConsole("No GlobalGameManagers file was found, quitting player!\n");
        DeliverErrorToLogHooks("No GlobalGameManagers file was found, quitting player!");
        return false;
    }
    // An empty string means success; otherwise the text is the reason, which goes to both the
    // console and the log hooks. PlayerInitEngineGraphics later reads the remaining managers from
    // this same file.
    const CoreString error = LoadFirstGlobalManagers(kGlobalManagersFile);
    if (!error.empty())
    {
        PrintToConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        DeliverErrorToLogHooks(error.c_str());
        return false;
    }
    GetGlobalCallbacks().playerStartedWithoutGraphics.Invoke();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintToConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // The capabilities are read only after graphics initialisation has succeeded. The result is
    // the reason for rejecting the device, empty when it is supported.
    const CoreString unsupported = CheckGPUSupport(GetGraphicsCaps());
    if (!unsupported.empty())
    {
        PrintToConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported.c_str());
        return false;
    }
    CallHostService(GetPlayerHostServices().initializeHardwareReport);
    CallHostService(GetPlayerLoopServices().warmUpPreloadedShaders);
    const CoreString error = LoadRemainingGlobalManagers(kGlobalManagersFile, kGlobalManagersAssetsFile);
    if (!error.empty())
    {
        PrintToConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        DeliverErrorToLogHooks(error.c_str());
        return false;
    }
    return true;
}

namespace
{
// Read by LoadStartupScene alone; LoadLevelZero passes 0 whatever is set here.
int gStartupSceneIndex = 0;

LoadSceneOperation* LoadBuildScene(int buildIndex, bool asynchronous);
} // namespace

void SetStartupSceneIndex(int buildIndex)
{
    gStartupSceneIndex = buildIndex;
}

bool LoadStartupScene()
{
    // Done before the build list is checked, so an empty scene has been made active even when the
    // function returns false.
    GetRuntimeSceneManager().CreateAndActivateEmptyScene();
    if (!HasFirstScene())
    {
        LogNoFirstScene();
        return false;
    }
    // A first scene that fails to load leaves the player with nothing to run: the host must not
    // go on to its frames as if it had started.
    LoadSceneOperation* operation = LoadBuildScene(gStartupSceneIndex, true);
    if (operation == nullptr)
        return false;
    // The load was requested as asynchronous only to get the operation back, since a synchronous
    // request returns null and hides a failure. Draining the queue here makes it complete before
    // HasFailed is read, and the caller's reference is released after that.
    GetPreloadManager().FinishAllOperations();
    const bool loaded = !operation->HasFailed();
    operation->Release();
    return loaded;
}

LoadSceneOperation* LoadLevelZero(bool asynchronous)
{
    return LoadBuildScene(0, asynchronous);
}

namespace
{
LoadSceneOperation* LoadBuildScene(int buildIndex, bool asynchronous)
{
    // The first scene starts a fresh world: nothing is carried over from before.
    GetRuntimeSceneManager().ClearDontDestroyOnLoad();
    // Skipped while no time manager is loaded. This reset and the clearing above take effect even
    // if the build list then turns out to be empty.
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);

    // Without a first scene the loader must not start: there is no entry 0 to read.
    if (!HasFirstScene())
    {
        LogNoFirstScene();
        return nullptr;
    }

    // The index picks the path and both file names: 2 gives the third listed scene, "level2" and
    // "sharedassets2.assets". It is passed on unchecked, so callers must supply one that is in the
    // list.
    const CoreString scenePath = GetBuildSettingsPtr()->GetScenePathAt(buildIndex);
    RuntimeScene* scene = nullptr;
    LoadSceneOperation* operation = GetRuntimeSceneManager().CreateAndLoadScene(scenePath.c_str(),
        FormatString("level%d", buildIndex).c_str(), FormatString("sharedassets%d.assets", buildIndex).c_str(),
        buildIndex, RuntimeSceneManager::kLoadFirstScene, false, scene);
    // An asynchronous caller takes over the reference and must release it. A synchronous call
    // finishes and releases it here, so its null result does not tell success from failure.
    if (operation == nullptr || asynchronous)
        return operation;
    GetPreloadManager().FinishAllOperations();
    operation->Release();
    return nullptr;
}
} // namespace

// The order matters: loading stops before the engine is cleaned up, and the persistent manager
// goes after both engine and scripting. forceQuit is only handed to the quit request; the teardown
// below runs either way.
bool ShutdownPlayer(bool forceQuit)
{
    SetPauseStateWithoutNotification(kPlayerPaused);
    RequestApplicationQuit(forceQuit);
    GetGlobalCallbacks().playerShutdown.Invoke();
    DestroyPreloadManager();
    const PlayerHostServices& host = GetPlayerHostServices();
    CallHostService(host.savePlayerPreferences);
    CleanupEngine();
    RemovePlayerServices();
    ShutdownScriptingRuntime();
    CallHostService(host.resetTouchState);
    DestroyPersistentManager();
    CallHostService(host.shutdownHardwareReport);
    return true;
}

void StopRuntime()
{
    if (!gRuntimeStarted)
        return;
    // Cleared first, so a second call returns at the guard.
    gRuntimeStarted = false;
    // Shutdown callbacks run while the file system still exists, mirroring StartRuntime, which
    // creates it before the start-up callbacks.
    RunShutdownCallbacks();
    DestroyFileSystem();
    FileSystem::SetCurrentDirectory("");
    GetMemoryManager().PerFrameUpkeep(true);
    CleanupLogHandlers();
    RemoveErrorLogFile();
    // Last, because the upkeep call and the log cleanup above still run on this thread.
    GetMemoryManager().ThreadCleanup();
}

int GetRuntimePlatform()
{
    return kIPhonePlayerPlatform;
}
