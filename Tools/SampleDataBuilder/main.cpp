// SampleDataBuilder <data folder> [--archive] [--demo]
//
// Writes the sample player data into the folder: the global managers, the game's scenes from its
// boot scene, their assets files and the scripting metadata, locked to landscape. With --demo
// the sample scene (the engine's crate demo) comes first instead of the boot scene. With
// --archive the serialized files are packed into "data.radir3d" instead of being left loose.

#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    bool packArchive = false;
    bool demo = false;
    bool valid = true;
    for (int i = 1; i < argc && valid; ++i)
    {
        if (std::strcmp(argv[i], "--archive") == 0)
            packArchive = true;
        else if (std::strcmp(argv[i], "--demo") == 0)
            demo = true;
        else if (folder == nullptr && argv[i][0] != '-')
            folder = argv[i];
        else
            valid = false;
    }
    if (!valid || folder == nullptr)
    {
        std::fprintf(stderr, "usage: %s <data folder> [--archive] [--demo]\n", argv[0]);
        return 2;
    }
    SampleDataOptions options = demo ? DemoSampleDataOptions() : PlayerSampleDataOptions();
    options.packArchive = packArchive;
    if (!BuildSampleData(folder, options))
    {
        std::fprintf(stderr, "SampleDataBuilder: could not write the sample data into '%s'\n", folder);
        return 1;
    }
    std::printf("Sample data written to %s%s\n", folder, options.packArchive ? " (packed)" : "");
    return 0;
}
