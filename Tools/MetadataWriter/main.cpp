// MetadataWriter <runtime data folder>
//
// Writes "<runtime data folder>/Metadata/global-metadata.dat", the description of every managed
// image and class compiled into this program, which the runtime checks its binary against and
// binds at start-up. The program links the same script libraries as the player, so the file
// matches the player built from the same sources.

#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Tools/MetadataWriter/ScriptingMetadataExport.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <runtime data folder>\n", argv[0]);
        return 2;
    }

    std::string path;
    std::string error;
    if (!WriteScriptingMetadataFile(argv[1], &path, &error))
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
