#include "Tools/SampleDataBuilder/SampleDataCache.h"

#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"
#include "Tools/SampleDataBuilder/Tests/SampleDataFolderContents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text)
{
    // An ofstream doesn't create missing folders, so a nested path such as Managed/Metadata needs
    // this first.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A cache in a fresh folder, and a stand-in build that counts its runs in a file (so that builds
// in other processes count too).
class SampleDataCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = (fs::temp_directory_path() / "radir-sample-cache-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so m_Root holds the real folder name only after
        // this call, and the paths below must be derived later.
        ASSERT_NE(mkdtemp(m_Root.data()), nullptr);
        m_Cache = m_Root + "/cache";
        m_Builds = m_Root + "/builds";
        ASSERT_FALSE(SampleDataCache::Key(SampleDataOptions {}).empty()) << "this program has no build ID";
    }
    void TearDown() override { fs::remove_all(m_Root); }

    SampleDataCache::Build CountedBuild() const
    {
        // Captured by value when CountedBuild() is called, so a test must set m_BuildTime before
        // that.
        return [builds = m_Builds, time = m_BuildTime](const std::string& folder)
        {
            // Logged before the sleep, so a build counts as soon as it starts. Append mode keeps
            // two processes from overwriting each other's lines.
            std::ofstream(builds, std::ios::app) << "build\n";
            std::this_thread::sleep_for(time);
            WriteText(fs::path(folder) / "level0", "scene bytes");
            WriteText(fs::path(folder) / "Managed/Metadata/global-metadata.dat", "metadata bytes");
            return true;
        };
    }
    // Gives 0 when no build has run yet: the file doesn't exist and the first getline fails.
    int Builds() const
    {
        std::ifstream file(m_Builds);
        int count = 0;
        for (std::string line; std::getline(file, line);)
            ++count;
        return count;
    }
    bool Fill(const std::string& name, const SampleDataOptions& options = {})
    {
        std::string error;
        const bool filled = SampleDataCache(m_Cache).Fill(m_Root + "/" + name, options, CountedBuild(), error);
        EXPECT_TRUE(filled) << error;
        return filled;
    }
    std::map<std::string, std::string> Built(const std::string& name) const
    {
        return FolderContents(m_Root + "/" + name);
    }

    std::string m_Root;
    std::string m_Cache;
    std::string m_Builds;
    std::chrono::milliseconds m_BuildTime {0};
};

// Must match what CountedBuild() writes, with paths relative to the filled folder.
const std::map<std::string, std::string> kCountedBuildFiles = {
    {"Managed/Metadata/global-metadata.dat", "metadata bytes"},
    {"level0", "scene bytes"},
};

TEST_F(SampleDataCacheTest, TwoProcessesRacingToFillGetTheSameDataFromOneBuild)
{
    // Long enough for the second process to try meanwhile; both wait on the pipe, then start together.
    m_BuildTime = std::chrono::milliseconds(300);
    // Used only as a starting gate: no byte is ever written. A read returns once every copy of the
    // write end is closed.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (const char* name : {"first", "second"})
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child inherits its own copy of the write end. Left open, it would keep the read
            // below from ever seeing end of file.
            close(start[1]);
            char byte;
            (void)!read(start[0], &byte, 1);
            std::string error;
            const bool filled = SampleDataCache(m_Cache).Fill(m_Root + "/" + name, {}, CountedBuild(), error);
            // Returning instead would take the child through the rest of the test and into
            // TearDown, deleting the folder the parent still checks.
            _exit(filled ? 0 : 1);
        }
        children.push_back(child);
    }
    close(start[0]);
    // Closes the last write end, which releases both children at once.
    close(start[1]);
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Builds(), 1);
    EXPECT_EQ(Built("first"), kCountedBuildFiles);
    EXPECT_EQ(Built("second"), kCountedBuildFiles);
    // Only the published entry and its lock are left: no build folder of the loser.
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Cache))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(SampleDataCacheTest, EachChangedInputGivesANewBuild)
{
    // A level description folder of the test's own, so that a file in it can change.
    const std::string levels = m_Root + "/levels";
    fs::create_directories(levels);
    for (const fs::directory_entry& entry : fs::directory_iterator(SampleLevelDescriptionFolder()))
        fs::copy_file(entry.path(), levels + "/" + entry.path().filename().string());
    SampleDataOptions options;
    // The pointer refers to the buffer of levels, so that string must stay unchanged and in scope
    // until the last Fill.
    options.levelDescriptions = levels.c_str();
    ASSERT_TRUE(Fill("base", options));
    ASSERT_TRUE(Fill("same", options));
    EXPECT_EQ(Builds(), 1) << "the same inputs again";

    struct Change
    {
        const char* what;
        std::function<void(SampleDataOptions&)> change;
    };
    const Change changes[] = {
        {"an option", [](SampleDataOptions& changed) { changed.landscape = true; }},
        {"a camera's field", [](SampleDataOptions& changed) { changed.cameras.sideViewport[3] = 0.5f; }},
        {"the manager left out", [](SampleDataOptions& changed) { changed.omitManager = "QualitySettings"; }},
        {"the level folder", [](SampleDataOptions& changed) { changed.levelDescriptions = nullptr; }},
        {"a level description's bytes",
            [&](SampleDataOptions&) { std::ofstream(levels + "/Intro.json", std::ios::app) << "\n"; }},
    };
    int builds = 1;
    for (const Change& change : changes)
    {
        // Starts again from the base options, so each round differs from the base by its own
        // option. The last change leaves the options equal to the base, so only the file's bytes
        // can cause that build. The count goes from 1 to 6 over the five changes.
        SampleDataOptions changed = options;
        change.change(changed);
        ASSERT_TRUE(Fill(change.what, changed));
        EXPECT_EQ(Builds(), ++builds) << change.what;
    }
    EXPECT_EQ(Built("base"), kCountedBuildFiles);
    EXPECT_EQ(Built("same"), kCountedBuildFiles);
}

TEST_F(SampleDataCacheTest, AnEntryThatDiffersFromItsManifestIsNeverCopied)
{
    struct Damage
    {
        const char* what;
        std::function<void(const fs::path& entry)> damage;
    };
    // The first case cuts the 11 bytes of "scene bytes" to 5, leaving "scene".
    const Damage damages[] = {
        {"a file cut short", [](const fs::path& entry) { fs::resize_file(entry / "Data/level0", 5); }},
        {"a file missing",
            [](const fs::path& entry) { fs::remove(entry / "Data/Managed/Metadata/global-metadata.dat"); }},
        {"a file more", [](const fs::path& entry) { WriteText(entry / "Data/level1", "stray"); }},
        {"no manifest", [](const fs::path& entry) { fs::remove(entry / "manifest"); }},
        {"an empty manifest", [](const fs::path& entry) { fs::resize_file(entry / "manifest", 0); }},
    };
    for (const Damage& damage : damages)
    {
        // Clearing both the cache and the log makes every round expect 2 builds: one for "first"
        // and one because the damaged entry is refused.
        fs::remove_all(m_Cache);
        fs::remove_all(m_Builds);
        ASSERT_TRUE(Fill("first"));
        // Key({}) has to use the same default options as Fill("first"), or the damage would miss
        // the entry.
        const fs::path entry = fs::path(m_Cache) / SampleDataCache::Key({});
        ASSERT_TRUE(fs::is_regular_file(entry / "manifest")) << damage.what;
        damage.damage(entry);
        // Without this, correct files from the previous round could hide a bad copy.
        fs::remove_all(m_Root + "/second");
        ASSERT_TRUE(Fill("second"));
        EXPECT_EQ(Builds(), 2) << damage.what;
        EXPECT_EQ(Built("second"), kCountedBuildFiles) << damage.what;
    }
}

TEST_F(SampleDataCacheTest, ACopyIsTheDataABuildThereWouldLeave)
{
    const SampleDataCache::Build build = [](const std::string& folder) { return BuildSampleData(folder.c_str(), {}); };
    std::string error;
    ASSERT_TRUE(BuildSampleData((m_Root + "/built").c_str(), {}));
    // Over a packed build, whose archive would answer first, and beside a file of the test's own.
    SampleDataOptions packed;
    packed.packArchive = true;
    ASSERT_TRUE(BuildSampleData((m_Root + "/copied").c_str(), packed));
    WriteText(m_Root + "/copied/saved", "kept");
    // The first fill meets an empty cache and has to build; the second has the same options and
    // can take the stored entry.
    for (const char* filled : {"built again", "copied"})
        ASSERT_TRUE(SampleDataCache(m_Cache).Fill(m_Root + "/" + filled, {}, build, error)) << error;

    std::map<std::string, std::string> expected = Built("built");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the full bytes of every file.
    EXPECT_TRUE(Built("built again") == expected);
    expected["saved"] = "kept";
    // Equality over the whole folder means nothing of the packed build may remain, while the
    // unrelated file must survive.
    EXPECT_TRUE(Built("copied") == expected);
}
} // namespace
