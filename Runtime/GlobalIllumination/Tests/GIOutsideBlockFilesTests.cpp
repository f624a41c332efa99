/*
 * GI block files are fed to their readers whole and then cut at each shorter length, to show that
 * a reader takes complete data and reports a cut. An input is one tag byte, which picks the
 * reader, followed by the file's bytes. One test takes its files from a folder named in the
 * environment and also loads them through the data store; the other takes ready-made inputs from
 * the corpus folder.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/GlobalIllumination/Tests/GIBlockFuzzInput.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The index found here becomes the tag byte of an input; -1 means that no block type has this
// extension.
int TagIndexOf(const std::string& extension)
{
    for (int i = 0; i < 8; ++i)
        if (extension == GetGIFileExtension(kGIBlockTags[i]).c_str())
            return i;
    return -1;
}

// Every input whole, then cut at every length: the whole one reads, no cut one does, and each
// cut one is reported.
void ExpectWholeReadsAndEveryCutFails(int tag, const std::string& file, const std::string& what)
{
    std::string input = std::string(1, char(tag)) + file;
    EXPECT_TRUE(RunGIBlockInput(reinterpret_cast<const uint8_t*>(input.data()), input.size())) << what;
    // Starts at 0, where just the tag byte is left, and stops before the full size: a 10-byte file
    // gives 10 cuts.
    for (size_t length = 0; length < file.size(); ++length)
    {
        // A new capture for each cut, so the count of one concerns this cut alone.
        LogMessageCapture log;
        const std::string cut = input.substr(0, 1 + length);
        EXPECT_FALSE(RunGIBlockInput(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()))
            << what << " cut at " << length;
        EXPECT_EQ(LogMessageCapture::Count("Failed reading from: '"), 1) << what << " cut at " << length;
    }
}

using GIOutsideBlockFiles = FileTestFixture;
using GIBlockCorpus = FileTestFixture;
} // namespace

// Run by Tests/GIBlockFiles.py, which writes the files from the documented layouts.
TEST_F(GIOutsideBlockFiles, ReadersAcceptOutsideFilesAndRefuseEveryTruncation)
{
    const char* folder = std::getenv("RADIR_GI_OUTSIDE_FILES");
    if (folder == nullptr)
        GTEST_SKIP() << "run by GIBlockFiles.py";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().filename().string();
        // Taken from the first dot. Without a dot, find gives npos, and npos + 1 wraps to 0, so
        // the whole name is looked up.
        const std::string extension = name.substr(name.find('.') + 1);
        const int tag = TagIndexOf(extension);
        ASSERT_GE(tag, 0) << name;
        ExpectWholeReadsAndEveryCutFails(tag, ReadFile(entry.path()), name);
        ++files;
    }
    // Keeps an empty or incomplete folder from passing.
    EXPECT_EQ(files, 8);

    // And through the real folder: the store loads the whole system and probe set.
    Hash128 system;
    Hash128 probeSet;
    const unsigned char systemBytes[16] = {0x3F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const unsigned char probeSetBytes[16] = {0xA0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Copied as bytes, so the hash has the same byte order in memory on any machine.
    std::memcpy(system.u64, systemBytes, 16);
    std::memcpy(probeSet.u64, probeSetBytes, 16);
    GIDataStore store;
    EXPECT_TRUE(store.LoadInputWorkspace(folder, system));
    EXPECT_TRUE(store.LoadVisibilityData(folder, system));
    EXPECT_TRUE(store.LoadSystemCore(folder, system));
    EXPECT_TRUE(store.LoadMaterialData(folder, system));
    EXPECT_TRUE(store.LoadProbeSet(folder, probeSet));
    ASSERT_NE(store.FindSystemData(system), nullptr);
    EXPECT_EQ(store.FindSystemData(system)->system->outputWidth, 8);
    EXPECT_EQ(store.FindSystemData(system)->ecmData->data[1], 6u);
    EXPECT_EQ(store.FindProbeSetData(probeSet)->positions->positions[1].value[2], 6.0f);
    store.UnloadSystem(system);
    store.UnloadProbeSet(probeSet);
}

TEST_F(GIBlockCorpus, SeedsReadWholeAndNoTruncationDoes)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RADIR_GI_CORPUS))
    {
        const std::string input = ReadFile(entry.path());
        ASSERT_FALSE(input.empty());
        // A seed already begins with its tag byte; it is split off here because the helper puts it
        // in front again.
        ExpectWholeReadsAndEveryCutFails(input[0], input.substr(1), entry.path().filename().string());
        ++seeds;
    }
    EXPECT_EQ(seeds, 8);
}
