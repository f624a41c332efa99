/*
 * Brings up the parts of the engine that the animation benchmarks need, in two layers. The first
 * starts the base services, the object model and the time manager; the second runs the first and
 * then starts scripting from metadata it writes to a temporary folder. Each layer keeps a static
 * flag, so benchmark scenes can call them without knowing which scene is built first.
 */
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/AnimationClips/Benchmarks/AnimationEventBenchScripts.h"
#include "Runtime/Animator/AnimationRegistration.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkMainThread.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/Tests/TimeManagerTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

RADIR_IMPLEMENT_OBJECT_CLASS(BenchDirectorPlayer)
RADIR_IMPLEMENT_RUN_TRANSFER(BenchDirectorPlayer)

namespace
{
// Null until StartAnimationBenchmarkEngine has run, so GetAnimationBenchmarkTime must come after
// it.
TimeManager* s_BenchTime = nullptr;

void RegisterAnimationBenchClasses()
{
    RegisterClassCallbacks(BenchDirectorPlayer::kClassID, &BenchDirectorPlayer::RegisterClass);
}
} // namespace

void StartAnimationBenchmarkEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartBenchmarkMainThread();
    RunStartupCallbacks();
    CreateFileSystem();
    CreateJobSystem();
    RegisterAnimation();
    // Both class registrations are added before the object model starts, so that it starts with
    // these classes on the list.
    AddProgramClassRegistration(&RegisterAnimationBenchClasses);
    StartObjectModelForTests({.componentRules = false});
    s_BenchTime = &InstallTimeManagerForTests();
}

TimeManager& GetAnimationBenchmarkTime()
{
    return *s_BenchTime;
}

void StartAnimationBenchmarkScripting()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartAnimationBenchmarkEngine();
    RegisterScriptApi();
    RegisterEngineScriptImage();
    // MetadataFile::Write below is given only a path and no list of images, so the images are
    // registered before it runs.
    managed::Registry::RegisterImage(AnimationEventBench::kEventBenchImage);
    // A folder of its own: two benchmark programs at once would remove each other's metadata.
    std::string folder = (std::filesystem::temp_directory_path() / "radir-animation-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on the string holds the real folder
    // name.
    if (mkdtemp(folder.data()) == nullptr)
    {
        fprintf(stderr, "cannot make a temporary folder from %s\n", folder.c_str());
        abort();
    }
    std::filesystem::create_directories(folder + "/Metadata");
    std::string error;
    managed::MetadataFile::Write(folder + "/Metadata/global-metadata.dat", &error);
    const char* arguments[] = {""};
    InitScriptingRuntime(folder.c_str(), folder.c_str(), 1, arguments);
    // The folder goes as soon as the runtime is initialized, so nothing started later may expect
    // files in it.
    std::filesystem::remove_all(folder);
    auto* scripts = static_cast<MonoManager*>(
        Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The names are set before OnAfterLoad, which here takes the place of loading the manager from
    // a file.
    scripts->SetAssemblyNames({kEngineScriptImageName, AnimationEventBench::kEventBenchImage.name});
    scripts->OnAfterLoad(kAwakeFromFileLoad);
}
