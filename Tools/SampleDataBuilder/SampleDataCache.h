#pragma once

// Finished sample-data builds kept in a folder that the processes of one test run share, so that
// the many tests that start the player on the same data build it once. An entry is keyed by all
// that the build reads: the options, the level descriptions, the default font's face and the
// builder itself (the build ID of this program, into which it is linked). A program without a
// build ID, or a cache without a folder, builds every time.
//
//   <folder>/<key>/Data/...     the data folder as the build wrote it
//   <folder>/<key>/manifest     "<size> <path>" of every file in Data, written last
//   <folder>/<key>.lock         held while one process looks the key up and builds it
//   <folder>/building-XXXXXX/   an entry being built, renamed to <key> once complete
//
// A process builds into a folder of its own and publishes it with one rename, under the key's
// lock: the others wait for it and copy its entry. An entry whose files differ from its manifest
// (a process killed while writing one, a file changed afterwards) is never copied: the data is
// then built straight into the folder asked for.

#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <functional>
#include <string>

// Set by the test run to the folder of its cache; unset, nothing is cached.
inline constexpr const char* kSampleDataCacheVariable = "RADIR_SAMPLE_DATA_CACHE";

class SampleDataCache
{
public:
    // The build into a data folder, true when it succeeded. BuildSampleData needs a process whose
    // engine never ran, so a test's build runs in a child.
    using Build = std::function<bool(const std::string& dataFolder)>;

    // No folder: every Fill builds.
    explicit SampleDataCache(std::string folder);
    // The cache the environment names (kSampleDataCacheVariable).
    static SampleDataCache FromEnvironment();

    // Puts into `dataFolder` the data that `build` makes for `options`, as if it were built there
    // (BuildSampleData's replacement of earlier data included): a copy of the cached entry, built
    // first when there is none. False, with the reason in `error`, when the build or the copy failed.
    bool Fill(const std::string& dataFolder, const SampleDataOptions& options, const Build& build, std::string& error);

    // The key of the data `options` make: hex digits, empty when this program has no build ID.
    static std::string Key(const SampleDataOptions& options);

private:
    // Builds the entry for `key` unless there is one; false when the build failed.
    bool Publish(const std::string& key, const Build& build, std::string& error);

    std::string m_Folder;
};
