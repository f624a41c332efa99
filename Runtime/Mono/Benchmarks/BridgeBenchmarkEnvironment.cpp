/*
 * Brings up enough of the engine, once per process, for benchmarks to run script code. Benchmark
 * sources add their images during static initialisation, and the first StartBridgeBenchmarks call
 * registers the native classes, writes a metadata file covering the images, starts the scripting
 * runtime on it and loads a MonoManager. The image list is read only in that first call, so an
 * image added later is not picked up. Set-up steps that are checked abort the process on failure.
 */
#include "Runtime/Mono/Benchmarks/BridgeBenchmarkEnvironment.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClassRegistration.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Transform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace BridgeBenchmarks
{
RADIR_MANAGED_CLASS(EngineObjectBase, managed::Object, "RadirEngine", "Object") { }
RADIR_MANAGED_CLASS(MonoBehaviourBase, EngineObjectBase, "RadirEngine", "MonoBehaviour") { }
} // namespace BridgeBenchmarks

namespace
{
// A function-local static is created on first use, so static initialisers in other source files
// can add images whatever order they run in.
std::vector<const managed::ImageDefinition*>& BenchmarkImages()
{
    static std::vector<const managed::ImageDefinition*> images;
    return images;
}

// Has to run before Object::BuildClassRegistry, which builds on these registrations. GameObject
// and Behaviour also bring initialise and clean-up functions.
void RegisterBenchmarkClasses()
{
    RegisterClassCallbacks(EditorExtension::kClassID, &EditorExtension::RegisterClass);
    RegisterClassCallbacks(NamedObject::kClassID, &NamedObject::RegisterClass);
    RegisterClassCallbacks(GameManager::kClassID, &GameManager::RegisterClass);
    RegisterClassCallbacks(GlobalGameManager::kClassID, &GlobalGameManager::RegisterClass);
    RegisterClassCallbacks(Radir::GameObject::kClassID, &Radir::GameObject::RegisterClass,
        &Radir::GameObject::InitializeClass, nullptr, &Radir::GameObject::CleanupClass);
    RegisterClassCallbacks(Radir::Component::kClassID, &Radir::Component::RegisterClass);
    RegisterClassCallbacks(Transform::kClassID, &Transform::RegisterClass);
    RegisterClassCallbacks(
        Behaviour::kClassID, &Behaviour::RegisterClass, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass);
    RegisterScriptingClasses();
}
} // namespace

void AddBridgeBenchmarkImage(const managed::ImageDefinition& image)
{
    // Only the address is kept, so the image must outlive the set-up; the benchmarks pass
    // namespace-scope constants.
    BenchmarkImages().push_back(&image);
}

void StartBridgeBenchmarks()
{
    // The initialiser of a static local runs once, so every benchmark may call this function and
    // only the first call pays for the set-up.
    static const bool started = []
    {
        RunStartupCallbacks();
        RegisterBenchmarkClasses();
        Object::BuildClassRegistry();
        // The table is created before the class initialisers run and built after them, so that
        // whatever they register is included.
        CreateMessageDispatchTable();
        GetGameManagerTable().InitializeClassIDs();
        Object::RunClassInitializers();
        Object::RunClassPostInitializers();
        BuildMessageDispatchTable();

        std::string folder = (std::filesystem::temp_directory_path() / "radir-bridge-bench-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so it needs the writable buffer,
        // and the unique name keeps parallel runs apart.
        if (mkdtemp(folder.data()) == nullptr)
            std::abort();
        std::filesystem::create_directories(folder + "/Metadata");
        static const managed::ImageDefinition engineClasses = managed::MakeImageDefinition<
            BridgeBenchmarks::EngineObjectBase, BridgeBenchmarks::MonoBehaviourBase>(kEngineScriptImageName);
        AddEngineScriptClasses(engineClasses.classes, engineClasses.classCount);
        RegisterEngineScriptImage();
        // Images are registered before the metadata file is written, so that the file describes
        // them all.
        for (const managed::ImageDefinition* image : BenchmarkImages())
            managed::Registry::RegisterImage(*image);
        std::string error;
        if (!managed::MetadataFile::Write(folder + "/Metadata/global-metadata.dat", &error))
            std::abort();
        const char* arguments[] = {""};
        if (!InitScriptingRuntime(folder.c_str(), folder.c_str(), 1, arguments))
            std::abort();
        // The files are needed only to start the runtime, so a successful start leaves nothing
        // behind in the temporary directory.
        std::filesystem::remove_all(folder);

        auto* manager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (manager == nullptr)
            std::abort();
        manager->SetAssemblyNames({"RadirEngine.dll", "BridgeProbe.dll", "BridgeScripts.dll"});
        // The benchmark library lacks most engine classes; their lookups would each be reported.
        fflush(stdout);
        // Keeps a second descriptor for the real output, so that the dup2 after the load can
        // restore it.
        const int saved = dup(STDOUT_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        dup2(sink, STDOUT_FILENO);
        manager->OnAfterLoad(kAwakeFromFileLoad);
        // Text still buffered has to be flushed while the descriptor points at the sink; otherwise
        // it would appear on the restored output.
        fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(sink);
        close(saved);
        return true;
    }();
    (void)started;
}
