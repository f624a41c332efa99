/*
 * Tests how GIDataStore loads, commits and releases the blocks of radiosity systems and probe
 * sets, and how the block readers refuse damaged files. Helpers build each file in memory, with
 * sizes that can be made to disagree with the contents, and write it where the store looks for it.
 * Loaded systems wait in a pending set until CommitPending moves them to the loaded set. Teardown
 * unloads every hash a test wrote and compares the kit's live allocations with the count from
 * setup, so each test is also a leak check.
 */
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/Tests/GIKitBlockWriter.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/GlobalIllumination/GIBlockReaders.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/GIDataStore.h"
#include "Runtime/Serialization/Tests/FileTestFixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace gikit_test;

namespace
{
Hash128 HashOf(uint64_t value)
{
    Hash128 hash;
    hash.u64[0] = value;
    hash.u64[1] = ~value;
    return hash;
}

// The number of values is separate from width and height, so a test can write a header that
// promises more than the file holds.
std::string EcmFile(int32_t width, int32_t height, size_t values)
{
    Bytes bytes;
    bytes.Word(uint32_t(width)).Word(uint32_t(height));
    for (size_t i = 0; i < values; ++i)
        bytes.Word(uint32_t(i));
    return bytes.data;
}

// A record is four words, 16 bytes, of which the last is 1.0f. The count in the header may differ
// from the number of records.
std::string PositionsFile(uint32_t count, size_t records)
{
    Bytes bytes;
    bytes.Word(count);
    for (size_t i = 0; i < records; ++i)
        bytes.Word(0).Word(0).Word(0).Word(0x3f800000u);
    return bytes.data;
}

// Every file of a complete system or probe set, by tag.
std::map<std::string, std::string> SystemFiles()
{
    // The sizes agree with each other and are checked later: output 8 x 6, four input points, and
    // a 2 x 3 chart map with exactly six values.
    return {{"iws", InputWorkspaceFile(4)}, {"vis", VisibilityFile(6)}, {"caw", MaterialDataFile(3)},
        {"rsc", SystemCoreFile(8, 6)}, {"rgb", RGBXFile(2, 2)}, {"ecm", EcmFile(2, 3, 6)}};
}
std::map<std::string, std::string> ProbeSetFiles()
{
    return {{"rpc", ProbeSetCoreFile(2)}, {"pos", PositionsFile(2, 2)}};
}

class GIDataStoreTests : public FileTestFixture
{
protected:
    void SetUp() override
    {
        FileTestFixture::SetUp();
        m_Log = std::make_unique<LogMessageCapture>();
        // Only the difference from this count matters, as other code in the process may hold kit
        // blocks of its own.
        m_LiveKitAllocations = Geo::GetLiveAllocationCount();
    }
    void TearDown() override
    {
        // A hash is listed once for each file written, so it is often unloaded repeatedly;
        // unloading one without data is harmless. This must come before the allocation count is
        // compared.
        for (const Hash128& hash : m_Written)
        {
            m_Store.UnloadSystem(hash);
            m_Store.UnloadProbeSet(hash);
        }
        EXPECT_EQ(Geo::GetLiveAllocationCount(), m_LiveKitAllocations) << "kit blocks leaked";
        m_Log.reset();
        FileTestFixture::TearDown();
    }

    void Write(const Hash128& hash, const std::string& tag, const std::string& bytes)
    {
        const std::string name = MakeGIFileName(hash, GetGIFileExtension(tag)).c_str();
        // The first two characters of the name are the folder, which the files of one hash share
        // and which other hashes may share too, hence the check before making it.
        const std::string folder = PathTo(name.substr(0, 2));
        if (!PathExists(folder))
            MakeFolder(folder);
        WriteText(PathTo(name), bytes);
        m_Written.push_back(hash);
    }
    void WriteAll(const Hash128& hash, const std::map<std::string, std::string>& files)
    {
        for (const auto& [tag, bytes] : files)
            Write(hash, tag, bytes);
    }
    std::string NameOf(const Hash128& hash, const std::string& tag)
    {
        return MakeGIFileName(hash, GetGIFileExtension(tag)).c_str();
    }
    // Loads a system in the runtime's order and says which loads succeeded.
    std::string LoadSystem(const Hash128& hash)
    {
        // The result has one letter per load and a dash for a failure, in a fixed order: input
        // workspace, visibility, system core, material. The core's load also reads the rgb and ecm
        // files, so a fault in either shows as a missing "s".
        std::string result;
        result += m_Store.LoadInputWorkspace(m_Folder, hash) ? "i" : "-";
        result += m_Store.LoadVisibilityData(m_Folder, hash) ? "v" : "-";
        result += m_Store.LoadSystemCore(m_Folder, hash) ? "s" : "-";
        result += m_Store.LoadMaterialData(m_Folder, hash) ? "m" : "-";
        return result;
    }

    GIDataStore m_Store;
    std::vector<Hash128> m_Written;
    std::unique_ptr<LogMessageCapture> m_Log;
    int64_t m_LiveKitAllocations = 0;
};
} // namespace

TEST_F(GIDataStoreTests, CompleteSystemIsPendingUntilCommitWithEveryBlockInPlace)
{
    const Hash128 hash = HashOf(1);
    WriteAll(hash, SystemFiles());
    EXPECT_EQ(LoadSystem(hash), "ivsm");
    EXPECT_TRUE(LogMessageCapture::Messages().empty());
    // Loading alone leaves the system pending; the loaded set is still empty.
    EXPECT_NE(m_Store.GetPendingSystems().Find(hash), m_Store.GetPendingSystems().end());
    EXPECT_TRUE(m_Store.GetLoadedSystems().empty());
    m_Store.CommitPending();
    EXPECT_TRUE(m_Store.GetPendingSystems().empty());
    EXPECT_NE(m_Store.GetLoadedSystems().Find(hash), m_Store.GetLoadedSystems().end());

    RadiosityData* data = m_Store.FindSystemData(hash);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->inputWorkspace, nullptr);
    EXPECT_NE(data->visibilityData, nullptr);
    EXPECT_NE(data->materialData, nullptr);
    ASSERT_NE(data->system, nullptr);
    EXPECT_EQ(data->system->outputWidth, 8);
    EXPECT_EQ(data->system->sections.mask, 4u) << "the core keeps only section 2";
    ASSERT_NE(data->rgbxTexture, nullptr);
    // Texel and chart values are read back from the end of their blocks, so a block that was cut
    // short or shifted would not match.
    EXPECT_EQ(data->rgbxTexture->GetTexels()[3], 0xFF000003u);
    ASSERT_NE(data->ecmData, nullptr);
    EXPECT_EQ(data->ecmData->data[5], 5u);

    // Workspaces come on demand, at half the output size, zero-filled.
    EXPECT_EQ(data->PeekAlbedoTextureData(), nullptr);
    uint8_t* albedo = data->GetAlbedoTextureData();
    ASSERT_NE(albedo, nullptr);
    EXPECT_EQ(albedo[4 * 3 - 1], 0);
    EXPECT_NE(data->GetEmissiveBuffer(), nullptr);
    EXPECT_EQ(data->GetAlbedoBuffer()->pointCount, 4u);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(data->GetAlbedoTextureSize(width, height));
    // One comparison covers both sizes: the output of 8 x 6 halves to 4 x 3, and 4 * 10 + 3 = 43.
    EXPECT_EQ(width * 10 + height, 43);
}

TEST_F(GIDataStoreTests, WrongVersionInputWorkspaceIsReportedAndTheRestStillLoads)
{
    const Hash128 hash = HashOf(2);
    std::map<std::string, std::string> files = SystemFiles();
    // Only the version differs from a good file. A refused input workspace does not undo or
    // prevent the other loads.
    files["iws"] = InputWorkspaceFile(4, 15);
    WriteAll(hash, files);
    EXPECT_EQ(LoadSystem(hash), "-vsm");
    ASSERT_EQ(LogMessageCapture::Messages().size(), 1u);
    EXPECT_EQ(LogMessageCapture::Messages()[0], "Failed reading from: '" + NameOf(hash, "iws") + "'.\n");
    EXPECT_EQ(m_Store.FindSystemData(hash)->inputWorkspace, nullptr);
    // The system still becomes pending, although it has no input workspace.
    EXPECT_EQ(m_Store.GetPendingSystems().size(), 1u);
}

TEST_F(GIDataStoreTests, EmptyChartMapAndEmptyPositionsAreSuccesses)
{
    const Hash128 system = HashOf(3);
    std::map<std::string, std::string> files = SystemFiles();
    // 0 x 5 asks for no values. The result is a chart map object with null data, which is how an
    // empty map differs from a missing one.
    files["ecm"] = EcmFile(0, 5, 0);
    WriteAll(system, files);
    EXPECT_EQ(LoadSystem(system), "ivsm");
    ASSERT_NE(m_Store.FindSystemData(system)->ecmData, nullptr);
    EXPECT_EQ(m_Store.FindSystemData(system)->ecmData->data, nullptr);

    const Hash128 probeSet = HashOf(4);
    // A count of zero gives a positions object with an empty array, and the probe set loads as
    // usual.
    WriteAll(probeSet, {{"rpc", ProbeSetCoreFile(0)}, {"pos", PositionsFile(0, 0)}});
    EXPECT_TRUE(m_Store.LoadProbeSet(m_Folder, probeSet));
    ASSERT_NE(m_Store.FindProbeSetData(probeSet), nullptr);
    EXPECT_TRUE(m_Store.FindProbeSetData(probeSet)->positions->positions.empty());
    EXPECT_TRUE(LogMessageCapture::Messages().empty());
}

TEST_F(GIDataStoreTests, FailedTextureOrChartMapRemovesTheWholeSystem)
{
    for (const char* broken : {"rgb", "ecm"})
    {
        SCOPED_TRACE(broken);
        // The first letter gives each round its own hash, so the second round does not meet what
        // the first one left.
        const Hash128 hash = HashOf(broken[0]);
        std::map<std::string, std::string> files = SystemFiles();
        // One byte less is enough: the last value is incomplete and the file is refused.
        files[broken].resize(files[broken].size() - 1);
        WriteAll(hash, files);
        // The input workspace and visibility loads succeed, but the failing core removes what they
        // stored. The material load then starts a new entry.
        EXPECT_EQ(LoadSystem(hash), "iv-m") << "caw still loads after the core failed";
        // Only the material data loaded after the failure is left.
        RadiosityData* data = m_Store.FindSystemData(hash);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->inputWorkspace, nullptr);
        EXPECT_EQ(data->system, nullptr);
        EXPECT_EQ(data->rgbxTexture, nullptr);
        // Material data alone does not make the system pending again, so CommitPending would not
        // pick up this remnant.
        EXPECT_TRUE(m_Store.GetPendingSystems().empty());
        EXPECT_EQ(LogMessageCapture::Count("Failed reading from: '" + NameOf(hash, broken) + "'."), 1);
    }
}

TEST_F(GIDataStoreTests, PositionsPromisingMoreThanTheyHoldReleaseTheProbeSetCore)
{
    const Hash128 hash = HashOf(5);
    // The core is good and is read; the positions promise three records and hold two. The core
    // must then be freed, which teardown's allocation count confirms.
    WriteAll(hash, {{"rpc", ProbeSetCoreFile(3)}, {"pos", PositionsFile(3, 2)}});
    EXPECT_FALSE(m_Store.LoadProbeSet(m_Folder, hash));
    EXPECT_EQ(m_Store.FindProbeSetData(hash), nullptr);
    EXPECT_TRUE(m_Store.GetPendingProbeSets().empty());
    EXPECT_EQ(LogMessageCapture::Count("Failed reading from: '" + NameOf(hash, "pos") + "'."), 1);
}

TEST_F(GIDataStoreTests, HostileSizesAndShortMaterialTablesAreRefused)
{
    // width x height x 4 wraps to 0 in 32 bits; a count of 2^32 - 1 records asks for 64 GB.
    const Hash128 hash = HashOf(6);
    std::map<std::string, std::string> files = SystemFiles();
    // The product is 2^30 * 4 * 4 = 2^34, whose low 32 bits are zero. Checked in 32 bits, the file
    // would seem long enough.
    files["ecm"] = EcmFile(0x40000000, 4, 1);
    std::string shortMaterials = MaterialDataFile(3);
    files["caw"] = shortMaterials.substr(0, shortMaterials.size() - 3);
    WriteAll(hash, files);
    // The workspace and visibility data load, the bad chart map fails the core, and the material
    // table is three bytes short.
    EXPECT_EQ(LoadSystem(hash), "iv--");
    EXPECT_EQ(LogMessageCapture::Count("Failed reading from: '" + NameOf(hash, "ecm") + "'."), 1);
    EXPECT_EQ(LogMessageCapture::Count("Failed reading from: '" + NameOf(hash, "caw") + "'."), 1);

    // The largest size asks for 16 EB: refused by the file's size, never handed to the allocator.
    const Hash128 huge = HashOf(11);
    Write(huge, "ecm", EcmFile(0x7FFFFFFF, 0x7FFFFFFF, 4));
    // The reader is called directly, without a store entry, so the outcome depends on the chart
    // map alone.
    EcmData* ecm = nullptr;
    EXPECT_FALSE(ReadEcmData(ecm, m_Folder, huge));
    EXPECT_EQ(LogMessageCapture::Messages().size(), 3u) << "only the three read failures are logged";

    const Hash128 probeSet = HashOf(7);
    WriteAll(probeSet, {{"rpc", ProbeSetCoreFile(1)}, {"pos", PositionsFile(0xFFFFFFFFu, 1)}});
    EXPECT_FALSE(m_Store.LoadProbeSet(m_Folder, probeSet));
}

TEST_F(GIDataStoreTests, EveryTruncationOfEveryFileIsRefusedAndStoresNothing)
{
    std::map<std::string, std::string> files = SystemFiles();
    // The two maps have no tag in common, so the merge yields all eight kinds of file.
    files.merge(ProbeSetFiles());
    for (const auto& [tag, bytes] : files)
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            // The hash depends on the length only and comes back for each tag. That works because
            // a refused file leaves no entry that the next tag could find.
            const Hash128 hash = HashOf(1000 + length);
            Write(hash, tag, bytes.substr(0, length));
            bool read = true;
            if (tag == "iws")
            {
                Enlighten::InputWorkspace* block = nullptr;
                read = ReadInputWorkspace(block, m_Folder, hash);
                EXPECT_EQ(block, nullptr);
            }
            else if (tag == "vis")
                read = m_Store.LoadVisibilityData(m_Folder, hash);
            else if (tag == "caw")
                read = m_Store.LoadMaterialData(m_Folder, hash);
            else if (tag == "rsc")
                read = m_Store.LoadSystemCore(m_Folder, hash);
            else if (tag == "rgb")
            {
                // The texture, chart map and positions go through their readers, because the store
                // loads them only along with a core.
                Geo::GeoRGBXTexture* block = nullptr;
                read = ReadRGBXTexture(block, m_Folder, hash);
            }
            else if (tag == "ecm")
            {
                EcmData* block = nullptr;
                read = ReadEcmData(block, m_Folder, hash);
            }
            else if (tag == "rpc")
                read = m_Store.LoadProbeSet(m_Folder, hash);
            else
            {
                ProbeSetPositions* block = nullptr;
                read = ReadProbeSetPositions(block, m_Folder, hash);
            }
            EXPECT_FALSE(read) << tag << " cut at " << length;
            EXPECT_EQ(m_Store.FindSystemData(hash), nullptr) << tag << " cut at " << length;
            EXPECT_EQ(m_Store.FindProbeSetData(hash), nullptr) << tag << " cut at " << length;
        }
}

TEST_F(GIDataStoreTests, ReleasingUnwantedSystemsUnloadsOnlyWhatTheWantedSetLacks)
{
    const Hash128 kept = HashOf(8);
    const Hash128 dropped = HashOf(9);
    WriteAll(kept, SystemFiles());
    WriteAll(dropped, SystemFiles());
    LoadSystem(kept);
    LoadSystem(dropped);
    m_Store.CommitPending();

    SortedIdSet<Hash128> wanted;
    wanted.Append(dropped);
    wanted.Append(kept);
    // Both systems are wanted, so nothing may go; only after one is erased from the set does the
    // same call unload it.
    m_Store.ReleaseUnwantedSystems(wanted);
    EXPECT_EQ(m_Store.GetLoadedSystems().size(), 2u);

    wanted.Erase(dropped);
    m_Store.ReleaseUnwantedSystems(wanted);
    EXPECT_EQ(m_Store.FindSystemData(dropped), nullptr);
    EXPECT_NE(m_Store.FindSystemData(kept), nullptr);
    EXPECT_EQ(m_Store.GetLoadedSystems().size(), 1u);

    // A hash without data still leaves both sets.
    const Hash128 stray = HashOf(10);
    m_Store.GetLoadedSystems().Append(stray);
    m_Store.GetPendingSystems().Append(stray);
    m_Store.UnloadSystem(stray);
    EXPECT_EQ(m_Store.GetLoadedSystems().Find(stray), m_Store.GetLoadedSystems().end());
    EXPECT_TRUE(m_Store.GetPendingSystems().empty());
}
