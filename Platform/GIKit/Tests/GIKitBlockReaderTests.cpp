/*
 * Feeds block files built in memory to the readers, whole, cut short, mislabelled or with absurd
 * counts, and checks that a refused file gives null or false. The files come from the builders in
 * gikit_test and reach the readers through MemoryStream. Leaks show as a change in
 * Geo::GetLiveAllocationCount, so what is made between two counts must also be freed between them.
 * FailingAllocator stands in for the kit's allocator for a while and has to be taken out again
 * before it goes out of scope.
 */
#include "Platform/GIKit/GIKitBlockReaders.h"
#include "Platform/GIKit/GIKitWorkspaces.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Platform/GIKit/Tests/GIKitBlockWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gikit_test;

namespace
{
// Reads a file with one of the readers, frees what it made, and says whether a block came back.
using ReadAndFree = std::function<bool(const std::string&)>;

// The file must be complete and valid, because the test reads it whole and also derives its
// truncated inputs from it.
struct ReaderCase
{
    const char* name;
    std::string file;
    ReadAndFree read;
};

std::vector<ReaderCase> ReaderCases()
{
    using namespace Enlighten;
    return {
        {"iws", InputWorkspaceFile(3),
            [](const std::string& file)
            {
                MemoryStream stream(file);
                InputWorkspace* block = ReadInputWorkspaceFromStream(stream, kAllSections);
                // The free comes before the null check, so a refused file passes null to it;
                // afterwards only the pointer's value is compared.
                FreeInputWorkspace(block);
                return block != nullptr;
            }},
        {"rsc", SystemCoreFile(8, 4),
            [](const std::string& file)
            {
                MemoryStream stream(file);
                // Mask 4 skips section 1. MemoryStream accepts a seek past the end, so a cut
                // inside that section may surface only when section 2 is read.
                RadSystemCore* block = ReadRadSystemCoreFromStream(stream, 4);
                FreeRadSystemCore(block);
                return block != nullptr;
            }},
        {"rpc", ProbeSetCoreFile(5),
            [](const std::string& file)
            {
                MemoryStream stream(file);
                RadProbeSetCore* block = ReadRadProbeSetCoreFromStream(stream, kAllSections);
                FreeRadProbeSetCore(block);
                return block != nullptr;
            }},
        {"vis", VisibilityFile(9),
            [](const std::string& file)
            {
                MemoryStream stream(file);
                PrecomputedVisibilityData* block = ReadPrecomputedVisibilityDataFromStream(stream);
                FreePrecomputedVisibilityData(block);
                return block != nullptr;
            }},
        {"rgb", RGBXFile(3, 2),
            [](const std::string& file)
            {
                MemoryStream stream(file);
                // The texture is a local, so its destructor has to give back the texels for the
                // live count to balance.
                Geo::GeoRGBXTexture texture;
                return texture.Load(stream);
            }},
    };
}
} // namespace

TEST(GIKitBlockReaders, ReadWholeFilesAndRefuseEveryTruncationWithoutLeaking)
{
    for (const ReaderCase& readerCase : ReaderCases())
    {
        SCOPED_TRACE(readerCase.name);
        const int64_t live = Geo::GetLiveAllocationCount();
        EXPECT_TRUE(readerCase.read(readerCase.file));
        // Starts at the empty file and stops one byte short of the whole. The "vis" file has 4 + 9
        // = 13 bytes, so it is cut at 0 to 12; at 12 its length word promises 9 bytes and 8
        // remain.
        for (size_t length = 0; length < readerCase.file.size(); ++length)
            EXPECT_FALSE(readerCase.read(readerCase.file.substr(0, length))) << "cut at " << length;
        EXPECT_EQ(Geo::GetLiveAllocationCount(), live);
    }
}

TEST(GIKitBlockReaders, RefuseAnotherTagOrVersion)
{
    using namespace Enlighten;
    MemoryStream version15(InputWorkspaceFile(1, 15));
    EXPECT_EQ(ReadInputWorkspaceFromStream(version15, kAllSections), nullptr);

    std::string wrongTag = SystemCoreFile(4, 4);
    // Flips one bit in the tag, the first word of the file; everything after it stays valid, so
    // nothing else can cause the refusal.
    wrongTag[0] ^= 1;
    MemoryStream stream(wrongTag);
    EXPECT_EQ(ReadRadSystemCoreFromStream(stream, kAllSections), nullptr);

    // A probe-set core under the system core's version is still the wrong block.
    std::string probeSet = Bytes().Header(kRadSystemCoreVersion).Word(1).Sections({}).data;
    MemoryStream other(probeSet);
    EXPECT_EQ(ReadRadProbeSetCoreFromStream(other, kAllSections), nullptr);
}

TEST(GIKitBlockReaders, KeepOnlyTheAskedSectionsAndSkipTheOthers)
{
    using namespace Enlighten;
    // Sections 1 and 2 are present; mask 4 keeps section 2 and skips section 1 by position.
    MemoryStream stream(SystemCoreFile(16, 8));
    RadSystemCore* core = ReadRadSystemCoreFromStream(stream, 4);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->sections.mask, 4u);
    EXPECT_EQ(core->sections.section[1].data, nullptr);
    // The file holds 5 bytes of '1' and then 7 bytes of '2'. A reader that failed to step over the
    // first payload would report another length or another byte here.
    ASSERT_EQ(core->sections.section[2].length, 7u);
    EXPECT_EQ(static_cast<const char*>(core->sections.section[2].data)[0], '2');
    EXPECT_EQ(reinterpret_cast<uintptr_t>(core->sections.section[2].data) % 16, 0u);
    int32_t width = 0;
    int32_t height = 0;
    // Level 1 halves both sides of the 16 x 8 output.
    ASSERT_TRUE(GetTextureSize(core, 1, width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    FreeRadSystemCore(core);
}

TEST(GIKitBlockReaders, ClusterMaterialReaderLeavesAShortTableToTheStream)
{
    using namespace Enlighten;
    std::string file = MaterialDataFile(4);
    // The table is the last thing in the file: 4 clusters need 16 bytes and 14 are left.
    MemoryStream stream(file.substr(0, file.size() - 2));
    ClusterAlbedoWorkspaceMaterialData* block = ReadClusterAlbedoWorkspaceMaterialDataFromStream(stream);
    ASSERT_NE(block, nullptr);
    // A block is returned even though its table could not be read in full, so a caller of this
    // reader has to check the stream as well as the pointer.
    EXPECT_FALSE(stream.IsOk());
    FreeClusterAlbedoWorkspaceMaterialData(block);
}

TEST(GIKitBlockReaders, HostileCountsAreRefusedBeforeAllocating)
{
    using namespace Enlighten;
    // The file ends right after the count, and this count times a point size of two bytes or more
    // no longer fits in 32 bits.
    MemoryStream points(Bytes().Header(kInputWorkspaceVersion).Word(0xFFFFFFFFu).data);
    EXPECT_EQ(ReadInputWorkspaceFromStream(points, kAllSections), nullptr);
    // Adding 16 or more to this length wraps a 32-bit sum round to a small number.
    MemoryStream visibility(Bytes().Word(0xFFFFFFF0u).data);
    EXPECT_EQ(ReadPrecomputedVisibilityDataFromStream(visibility), nullptr);
    // 70000 * 70000 is 4,900,000,000, which is above the 32-bit limit of 4,294,967,296.
    MemoryStream texture(Bytes().Word(70000).Word(70000).data);
    Geo::GeoRGBXTexture rgbx;
    EXPECT_FALSE(rgbx.Load(texture));
}

namespace
{
// Fails every allocation after the first `allowed`.
class FailingAllocator : public Geo::IGeoMemoryAllocator
{
public:
    explicit FailingAllocator(int allowed)
        : m_Allowed(allowed)
    {
    }
    void* Malloc(size_t size, size_t alignment, const char* description) override
    {
        // With m_Allowed at 1 the first call sees 1 and passes, the second sees 0 and fails, and
        // later calls see negative values and keep failing.
        if (m_Allowed-- <= 0)
            return nullptr;
        // Setting null brings back the default allocator for the one call below. Without the swap
        // GetMemoryAllocator would return this object and Malloc would call itself without end.
        Geo::SetMemoryAllocator(nullptr);
        void* pointer = Geo::GetMemoryAllocator()->Malloc(size, alignment, description);
        Geo::SetMemoryAllocator(this);
        return pointer;
    }
    void Free(void* pointer, const char* description) override
    {
        Geo::SetMemoryAllocator(nullptr);
        Geo::GetMemoryAllocator()->Free(pointer, description);
        Geo::SetMemoryAllocator(this);
    }

private:
    int m_Allowed;
};
} // namespace

TEST(GIKitBlockReaders, FailedAllocationsYieldNoBlockAndFreeWhatWasMade)
{
    using namespace Enlighten;
    const int64_t live = Geo::GetLiveAllocationCount();
    // Null is expected for 0, 1 and 2 successful allocations, so a full read of this file takes at
    // least three.
    for (int allowed = 0; allowed < 3; ++allowed)
    {
        FailingAllocator allocator(allowed);
        Geo::SetMemoryAllocator(&allocator);
        MemoryStream stream(InputWorkspaceFile(2));
        InputWorkspace* block = ReadInputWorkspaceFromStream(stream, kAllSections);
        // Must happen before the iteration ends, since the allocator lives on the stack and the
        // kit would keep a pointer to it.
        Geo::SetMemoryAllocator(nullptr);
        EXPECT_EQ(block, nullptr) << allowed;
        EXPECT_EQ(Geo::GetLiveAllocationCount(), live);
    }
}

TEST(GIKitWorkspaces, BuffersAreSizedByTheirBlocks)
{
    using namespace Enlighten;
    MemoryStream stream(InputWorkspaceFile(5));
    InputWorkspace* workspace = ReadInputWorkspaceFromStream(stream, kAllSections);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(GetNumberOfPointsInInputWorkspace(workspace), 5);
    EXPECT_EQ(GetNumberOfPointsInInputWorkspace(nullptr), -1);
    std::vector<float> memory(CalcAlbedoBufferSize(workspace) / sizeof(float));
    AlbedoBuffer* albedo = CreateAlbedoBuffer(workspace, memory.data());
    ASSERT_NE(albedo, nullptr);
    EXPECT_EQ(albedo->pointCount, 5u);
    // 5 points of 4 floats make 20 values, and their end must meet the end of the memory exactly:
    // the calculated size has neither slack nor shortfall.
    EXPECT_EQ(reinterpret_cast<char*>(albedo->values + 20), reinterpret_cast<char*>(memory.data()) + memory.size() * 4);
    EXPECT_EQ(CreateEmissiveBuffer(workspace, nullptr), nullptr);
    FreeInputWorkspace(workspace);
}
