#pragma once

// The scripting runtime for the game's libFuzzer targets: over the metadata of the binary itself,
// written to a folder of its own that is removed once the runtime has read it.
#include "Game/GameRegistration.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace GameFuzz
{
// `folderTemplate` ends in XXXXXX (mkdtemp).
inline bool StartRuntime(const char* folderTemplate, const char* domainName)
{
    RegisterScriptApi();
    RegisterEngineScriptImage();
    RegisterGame();
    std::string folder = (std::filesystem::temp_directory_path() / folderTemplate).string();
    if (mkdtemp(folder.data()) == nullptr)
        return false;
    std::string error;
    std::filesystem::create_directories(folder + "/" + managed::MetadataFile::kFolderName);
    const bool written = managed::MetadataFile::Write(folder + "/Metadata/global-metadata.dat", &error);
    const char* arguments[] = {""};
    managed::Runtime::SetCommandLine(1, arguments);
    managed::Runtime::SetFolders(folder.c_str(), folder.c_str());
    const bool started = written && managed::Runtime::Start(domainName);
    std::filesystem::remove_all(folder);
    if (!started)
        std::fprintf(
            stderr, "The runtime did not start: %s%s\n", error.c_str(), managed::Runtime::GetStartupError().c_str());
    return started;
}
} // namespace GameFuzz
