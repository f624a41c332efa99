// SampleDataBuilder <data folder> [--archive]
//
// Writes the sample player data into the folder: the global managers, the sample scene, their
// assets files, the game's scenes and the scripting metadata, locked to landscape. With --archive the serialized files
// are packed into "data.radir3d" instead of being left loose.

#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    SampleDataOptions options = PlayerSampleDataOptions();
    bool valid = true;
    for (int i = 1; i < argc && valid; ++i)
    {
        if (std::strcmp(argv[i], "--archive") == 0)
            options.packArchive = true;
        else if (folder == nullptr && argv[i][0] != '-')
            folder = argv[i];
        else
            valid = false;
    }
    if (!valid || folder == nullptr)
    {
        std::fprintf(stderr, "usage: %s <data folder> [--archive]\n", argv[0]);
        return 2;
    }
    if (!BuildSampleData(folder, options))
    {
        std::fprintf(stderr, "SampleDataBuilder: could not write the sample data into '%s'\n", folder);
        return 1;
    }
    std::printf("Sample data written to %s%s\n", folder, options.packArchive ? " (packed)" : "");
    return 0;
}
