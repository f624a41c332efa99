// MetadataWriter <runtime data folder>
//
// Writes "<runtime data folder>/Metadata/global-metadata.dat", the description of every managed
// image and class compiled into this program, which the runtime checks its binary against and
// binds at start-up. The program links the same script libraries as the player, so the file
// matches the player built from the same sources.

#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/Mono/EngineScriptClasses.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <runtime data folder>\n", argv[0]);
        return 2;
    }

    // The images the player registers before it starts the runtime.
    RegisterEngineScriptImage();
    std::vector<std::string> errors = managed::Registry::GetErrors();
    for (const std::string& error : errors)
        std::fprintf(stderr, "MetadataWriter: %s\n", error.c_str());
    if (!errors.empty())
        return 1;

    std::filesystem::path folder = std::filesystem::path(argv[1]) / managed::MetadataFile::kFolderName;
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code)
    {
        std::fprintf(stderr, "MetadataWriter: could not create '%s': %s\n", folder.c_str(), code.message().c_str());
        return 1;
    }
    std::string path = (folder / managed::MetadataFile::kFileName).string();
    std::string error;
    if (!managed::MetadataFile::Write(path, &error))
    {
        std::fprintf(stderr, "MetadataWriter: %s\n", error.c_str());
        return 1;
    }
    size_t classCount = 0;
    std::vector<managed::Image*> images = managed::Registry::GetImages();
    for (const managed::Image* image : images)
        classCount += image->GetCompiledClasses().size();
    std::printf("%s: %zu images, %zu classes\n", path.c_str(), images.size(), classCount);
    return 0;
}
