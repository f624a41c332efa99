/*
 * Starts the engine and scripting runtime once for a benchmark program, and measures managed
 * allocation per unit of work. The setters only store pointers in the static variables below;
 * StartEngineForBenchmarks reads them on its first run, so a later setter call changes nothing. A
 * measurement takes a mark before the timed loop and hands it to CountManagedBytes after the loop,
 * on the same thread, because the byte count is kept per thread.
 */
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"

#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "ScriptApi/Benchmarks/BenchmarkScripts.h"
#include "ScriptApi/ScriptApiRegistration.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// The callbacks and the program image name stay null in a program that adds nothing, and the start
// then skips those steps.
void (*s_RegisterProgramImage)() = nullptr;
void (*s_RegisterProgramModules)() = nullptr;
const char* s_ProgramImageName = nullptr;
const char* s_SecondImageName = "";

// The engine's classes and a particle component, for the particle-system walks.
void RegisterBenchmarkClasses()
{
    RegisterEngineClasses();
    RegisterClassCallbacks(
        ScriptApiTests::stand_in::ParticleSystem::kClassID, &ScriptApiTests::stand_in::ParticleSystem::RegisterClass);
}
} // namespace

void StartEngineForBenchmarks()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    // Set before the work begins, so a call that comes back here from a start-up callback returns
    // at once instead of starting a second time.
    s_Started = true;
    RunStartupCallbacks();
    if (s_RegisterProgramModules != nullptr)
        s_RegisterProgramModules();
    StartObjectModelForTests({.registerClasses = &RegisterBenchmarkClasses, .postInitializers = true});

    RegisterScriptApi();
    RegisterEngineScriptImage();
    managed::Registry::RegisterImage(kBenchmarkScriptImage);
    if (s_RegisterProgramImage != nullptr)
        s_RegisterProgramImage();
    // mkdtemp overwrites the trailing X characters in place, so from here on the string holds the
    // real folder path.
    std::string folder = (std::filesystem::temp_directory_path() / "radir-scriptapi-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    std::filesystem::create_directories(folder + "/Metadata");
    std::string error;
    const char* arguments[] = {""};
    // The runtime is started only if the metadata was written; a failure of either step ends the
    // program.
    if (!managed::MetadataFile::Write(folder + "/Metadata/global-metadata.dat", &error)
        || !InitScriptingRuntime(folder.c_str(), folder.c_str(), 1, arguments))
        std::abort();
    // The folder is needed only for the start, so a successful run leaves nothing behind in the
    // temporary directory.
    std::filesystem::remove_all(folder);
    auto* manager = static_cast<MonoManager*>(
        ::Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (s_ProgramImageName != nullptr)
        manager->SetAssemblyNames(
            {kEngineScriptImageName, kBenchmarkScriptImage.name, s_ProgramImageName, s_SecondImageName});
    else
        manager->SetAssemblyNames({kEngineScriptImageName, kBenchmarkScriptImage.name});
    manager->OnAfterLoad(kAwakeFromFileLoad);
}

void SetBenchmarkProgramImage(void (*registerImage)(), const char* imageName, const char* secondImageName)
{
    // The name pointers are kept without copying the text, so the strings must live until the
    // engine has started.
    s_RegisterProgramImage = registerImage;
    s_ProgramImageName = imageName;
    s_SecondImageName = secondImageName != nullptr ? secondImageName : "";
}

ManagedAllocationMark MarkManagedAllocations()
{
    return {managed::Heap::GetThreadAllocatedBytes()};
}

void CountManagedBytes(
    benchmark::State& state, ManagedAllocationMark before, double unitsPerIteration, const char* name)
{
    // For example, 4800 bytes over 100 iterations of 2 units each are reported as 24 bytes per
    // unit.
    const double taken = double(managed::Heap::GetThreadAllocatedBytes() - before.allocatedBytes);
    state.counters[name] = benchmark::Counter(taken / (double(state.iterations()) * unitsPerIteration));
}

void SetBenchmarkProgramModules(void (*registerModules)())
{
    s_RegisterProgramModules = registerModules;
}
