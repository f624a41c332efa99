/*
 * Brings the scripting runtime up for tests and takes it down again. The start registers the
 * native side, writes metadata into a throwaway folder, starts the runtime from it and deletes the
 * folder, and then has a new script manager load the engine image. The shutdown destroys that
 * manager before it stops the runtime.
 */
#include "Runtime/Particles/Tests/ParticleScriptingStart.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

MonoManager* StartParticleScripting()
{
    RegisterScriptApi();
    RegisterEngineScriptImage();
    std::string folder = (std::filesystem::temp_directory_path() / "radir-particles-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the folder's real path is known only after
    // this call.
    if (mkdtemp(folder.data()) == nullptr)
        return nullptr;
    std::filesystem::create_directories(folder + "/Metadata");
    std::string error;
    const bool written = managed::MetadataFile::Write(folder + "/Metadata/global-metadata.dat", &error);
    const char* arguments[] = {""};
    const bool started = written && InitScriptingRuntime(folder.c_str(), folder.c_str(), 1, arguments);
    std::filesystem::remove_all(folder);
    if (!started)
    {
        std::fprintf(stderr, "the scripting runtime did not start: %s\n", error.c_str());
        return nullptr;
    }
    auto* scripts = static_cast<MonoManager*>(
        Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    scripts->SetAssemblyNames({kEngineScriptImageName});
    // Script classes of parts this program does not link are reported missing on stdout.
    const int saved = dup(STDOUT_FILENO);
    // Text buffered so far must reach the real stdout before the descriptor is redirected.
    std::fflush(stdout);
    if (std::FILE* sink = std::fopen("/dev/null", "w"))
    {
        dup2(fileno(sink), STDOUT_FILENO);
        std::fclose(sink);
    }
    scripts->OnAfterLoad(kAwakeFromFileLoad);
    // The load's buffered messages have to be flushed into the sink here, or they would appear
    // once stdout is restored.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return scripts;
}

void ShutdownParticleScripting(MonoManager* scripts)
{
    if (scripts != nullptr)
        DestroyObjectNow(scripts);
    ShutdownScriptingRuntime();
}
