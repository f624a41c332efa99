#pragma once

// The scripting runtime for a libFuzzer target over the engine: the metadata of the binary itself,
// written to a folder of its own that is removed once the runtime has read it, and a script
// manager over the named images. The images are registered before; aborts when the runtime does
// not start, since no input could then run.
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/Object.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include <stdlib.h>

// `folderTemplate` ends in XXXXXX (mkdtemp).
inline void StartFuzzScripting(const char* folderTemplate, std::initializer_list<const char*> imageNames)
{
    std::string folder = (std::filesystem::temp_directory_path() / folderTemplate).string();
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    std::filesystem::create_directories(folder + "/" + managed::MetadataFile::kFolderName);
    std::string error;
    const char* arguments[] = {""};
    const bool started = managed::MetadataFile::Write(folder + "/Metadata/global-metadata.dat", &error)
        && InitScriptingRuntime(folder.c_str(), folder.c_str(), 1, arguments);
    std::filesystem::remove_all(folder);
    if (!started)
        std::abort();
    auto* scripts = static_cast<MonoManager*>(
        Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    scripts->SetAssemblyNames(imageNames);
    scripts->OnAfterLoad(kAwakeFromFileLoad);
}
