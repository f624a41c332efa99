/*
 * Tests how generated outputs are saved to and loaded from the download cache. The fixture builds
 * a record with two patterned outputs, and the tests save them, read the files back as raw bytes,
 * load them again and, in one case, corrupt them on purpose. All tests share one cache root on
 * disk, so each passes its own hash byte to MakeRecord and thereby works in its own folder. Pixel
 * buffers belong to the maps that hold them: the fixture frees m_Outputs, while a test must free
 * what it loaded or generated itself.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/ProceduralKit/SubstanceKitRenderer.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Player/Caching/CachedFolderInfo.h"
#include "Runtime/Player/Caching/CachingManager.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"
#include "Runtime/ProceduralMaterials/SubstanceOutputCache.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // bytes are on disk before the next call reads them. A failed open goes unreported.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One download cache root for the whole suite: the caching manager keeps the first it opens.
class SubstanceOutputCacheTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateFileSystem();
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-substance-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's writable
        // buffer, and pattern then holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_Root = pattern;
        SetPlayerDataFolder(s_Root + "/player");
        // This comes after SetPlayerDataFolder because the first cache opened stays in use for the
        // whole suite.
        GetCachingManager().GetCurrentCache().WaitForIndex();
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(s_Root);
        DestroyFileSystem();
    }

    void TearDown() override
    {
        for (auto& [id, output] : m_Outputs)
            FreeSubstanceOutput(output.buffer);
    }

    // A record of two outputs of `width` x `height` RGBA pixels; each content hash gets its own
    // folder.
    ProceduralMaterialData MakeRecord(uint8_t hashByte, uint16_t width, uint16_t height, uint8_t mips)
    {
        ProceduralMaterialData data;
        // With behavior 4 the record loads from the cache; with 1, as a later test shows,
        // LoadCachedOutputs reads nothing.
        data.m_LoadingBehavior = 4;
        data.m_Hash.u64[0] = hashByte;
        for (int i = 0; i < 2; ++i)
        {
            TextureOutputDesc desc;
            desc.textureInstanceID = 100 + i;
            // The upper 32 bits name the cache file and are what LoadCachedOutputs reports, so the
            // two outputs become 7.cache and 8.cache. The lower half does not appear in the name.
            desc.substanceTextureUID = uint64_t(7 + i) << 32 | 0x55;
            data.outputs.push_back(desc);
            SubstanceOutputTexture output;
            output.width = width;
            output.height = height;
            output.mipmapCount = mips;
            // The chain size follows from width, height and mip count, so those are set first. For
            // example, 8x8 with one level takes 8 * 8 * 4 = 256 bytes.
            const int32_t size = GetSubstanceOutputChainSize(output);
            output.buffer = AllocateSubstanceOutput(size, 16);
            // The pattern depends only on the byte index and the output index, so equal arguments
            // always give equal pixels. The two outputs differ by one in each byte, which would
            // expose swapped buffers.
            for (int32_t b = 0; b < size; ++b)
                static_cast<uint8_t*>(output.buffer)[b] = static_cast<uint8_t>(b * 13 + i);
            m_Outputs[desc.textureInstanceID] = output;
        }
        return data;
    }

    static std::vector<std::string> InfoNames(const CoreString& folder)
    {
        std::vector<CoreString> names;
        int64_t time = 0;
        std::vector<std::string> plain;
        // An info file that cannot be read gives an empty list, just like one that names no files.
        if (ReadCachedFolderInfo(folder.c_str(), &time, &names))
        {
            for (const CoreString& name : names)
                plain.emplace_back(name.c_str());
        }
        return plain;
    }

    static void FreeAll(SubstanceOutputMap& outputs)
    {
        for (auto& [id, output] : outputs)
            FreeSubstanceOutput(output.buffer);
        // Clearing the map keeps the freed pointers from being used again.
        outputs.clear();
    }

    static inline std::string s_Root;
    SubstanceOutputMap m_Outputs;
};
} // namespace

TEST_F(SubstanceOutputCacheTest, DistinctHashesNeverShareAFolder)
{
    // Decimal bytes run together would name both "10255" followed by thirteen zeros.
    Hash128 a {};
    Hash128 b {};
    // Joined as decimals, 1, 0, 255 and 10, 2, 55 both read "10255", so only a fixed width per
    // byte keeps the names apart.
    const uint8_t aBytes[3] = {1, 0, 255};
    const uint8_t bBytes[3] = {10, 2, 55};
    std::memcpy(a.u64, aBytes, 3);
    std::memcpy(b.u64, bBytes, 3);
    EXPECT_NE(GetSubstanceCacheFolderName(a), GetSubstanceCacheFolderName(b));
    EXPECT_EQ(GetSubstanceCacheFolderName(a), Hash128ToString(a));
    TextureOutputDesc desc;
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so a signed conversion would
    // print a negative number in the file name.
    desc.substanceTextureUID = uint64_t(4000000000u) << 32 | 17;
    EXPECT_EQ(GetCachedOutputFileName(desc), CoreString("4000000000.cache"));
}

TEST_F(SubstanceOutputCacheTest, OutputsRoundTripThroughTheFileLayout)
{
    ProceduralMaterialData data = MakeRecord(1, 16, 8, 0);
    data.SaveCachedOutputs(m_Outputs, {});
    EXPECT_NE(data.m_Flags & ProceduralMaterialData::kFlagOutputsCached, 0u);
    const CoreString folder = data.GetCacheFolder();
    EXPECT_EQ(InfoNames(folder), (std::vector<std::string> {"7.cache", "8.cache"}));

    const std::string file = ReadFileBytes(std::string(folder.c_str()) + "/7.cache");
    ASSERT_GE(file.size(), 20u);
    uint32_t compressed = 0;
    uint32_t uncompressed = 0;
    // The header takes 20 bytes: the compressed size is at offset 12, the uncompressed size at 16,
    // and the block follows. The file length must be exactly the compressed size plus 20.
    std::memcpy(&compressed, file.data() + 12, 4);
    std::memcpy(&uncompressed, file.data() + 16, 4);
    EXPECT_EQ(file.substr(0, 4), std::string("\x01\x0D\x00\xF0", 4));
    EXPECT_EQ(file[11], 0);
    EXPECT_EQ(file.size(), compressed + 20u);
    // Mip count 0 stores the full chain: 16x8, 8x4, 4x2, 2x1, 1x1.
    EXPECT_EQ(uncompressed, (128u + 32 + 8 + 2 + 1) * 4);

    // The same arguments give the same hash, and so the same folder, and refill m_Outputs with the
    // same bytes that were saved, so the comparison below still holds.
    ProceduralMaterialData again = MakeRecord(1, 16, 8, 0);
    std::set<uint32_t> cached;
    SubstanceOutputMap read;
    ASSERT_TRUE(again.LoadCachedOutputs(cached, read));
    EXPECT_EQ(cached, (std::set<uint32_t> {7, 8}));
    ASSERT_EQ(read.size(), 2u);
    for (const auto& [id, output] : read)
    {
        EXPECT_EQ(output.width, 16);
        EXPECT_EQ(output.mipmapCount, 0);
        EXPECT_EQ(std::memcmp(output.buffer, m_Outputs[id].buffer, uncompressed), 0);
    }
    FreeAll(read);

    // Written once per content: a second save leaves the files alone.
    const auto before = std::filesystem::last_write_time(std::string(folder.c_str()) + "/7.cache");
    // Removing one file makes a second save visible even if the clock is too coarse to show a new
    // write time: a save that wrote again would bring 8.cache back.
    std::filesystem::remove(std::string(folder.c_str()) + "/8.cache");
    data.SaveCachedOutputs(m_Outputs, {});
    EXPECT_FALSE(std::filesystem::exists(std::string(folder.c_str()) + "/8.cache"));
    EXPECT_EQ(std::filesystem::last_write_time(std::string(folder.c_str()) + "/7.cache"), before);
}

TEST_F(SubstanceOutputCacheTest, HostileFilesAreDeletedAndDroppedFromTheInfo)
{
    ProceduralMaterialData data = MakeRecord(2, 8, 8, 1);
    data.SaveCachedOutputs(m_Outputs, {});
    const std::string folder = data.GetCacheFolder().c_str();
    const std::string good = ReadFileBytes(folder + "/7.cache");
    ASSERT_GT(good.size(), 20u);
    // Overwrites four bytes of a fresh copy, so the cases do not build on each other's damage.
    auto patched = [&](size_t offset, uint32_t value)
    {
        std::string bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    uint32_t compressed = 0;
    std::memcpy(&compressed, good.data() + 12, 4);
    // Each case breaks one expectation about the file: its length, its magic, its two sizes, its
    // mip count at byte 10 or the compressed block from byte 20 on.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 20)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte long", good + "x"},
        {"wrong magic", patched(0, 0xF0000D02u)},
        {"compressed size 0", patched(12, 0)},
        {"compressed size beyond the file", patched(12, compressed + 1000)},
        {"uncompressed size 0", patched(16, 0)},
        // The block decodes to 256 bytes while the header claims a full chain of 8x8.
        {"uncompressed size not the chain", patched(16, 85 * 4)},
        {"header claims full chain",
            [&]
            {
                std::string b = good;
                b[10] = 0;
                return b;
            }()},
        // Header and U agree on the full chain (85 texels) but the block holds level 0 only.
        {"block shorter than the chain",
            [&]
            {
                // Size and mip count are changed together so that they agree with each other; only
                // decoding the block can then reveal that it yields 256 bytes instead of 340.
                std::string b = patched(16, 85 * 4);
                b[10] = 0;
                return b;
            }()},
        {"block damaged",
            [&]
            {
                std::string b = good;
                b[20] = char(0xFF);
                b[21] = char(0xFF);
                return b;
            }()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFileBytes(folder + "/7.cache", c.bytes);
        WriteFileBytes(folder + "/8.cache", good);
        // Both files and the info are restored for each case, because the load before it deleted
        // 7.cache and took its name off the list.
        ASSERT_GT(WriteCachedFolderInfo(folder.c_str(), {CoreString("7.cache"), CoreString("8.cache")}), 0u);
        std::set<uint32_t> cached;
        SubstanceOutputMap read;
        // One bad output makes the result false, yet the good one is still delivered in read and
        // must be freed. The bytes of 7.cache serve as 8.cache here.
        EXPECT_FALSE(data.LoadCachedOutputs(cached, read));
        EXPECT_EQ(cached, (std::set<uint32_t> {8}));
        EXPECT_EQ(read.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(folder + "/7.cache"));
        EXPECT_EQ(InfoNames(CoreString(folder.c_str())), (std::vector<std::string> {"8.cache"}));
        FreeAll(read);
    }

    // No listed file left: the folder goes.
    WriteFileBytes(folder + "/8.cache", good.substr(1));
    std::set<uint32_t> cached;
    SubstanceOutputMap read;
    // The last case left only 8.cache listed, and dropping its first byte shifts the whole header,
    // so this load rejects the last entry.
    EXPECT_FALSE(data.LoadCachedOutputs(cached, read));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(SubstanceOutputCacheTest, AnUploadedOutputWithAFileIsNotRewrittenAndChangedInputsSkipTheCache)
{
    ProceduralMaterialData data = MakeRecord(3, 4, 4, 1);
    const CoreString folder = data.GetCacheFolder();
    // GetCacheFolder must already have created the folder, since an output stream makes no
    // directories. The text "stale" is no valid cache file, so any rewrite would show.
    WriteFileBytes(std::string(folder.c_str()) + "/7.cache", "stale");
    data.outputs[0].uploadState = kGeneratedUploaded;
    data.SaveCachedOutputs(m_Outputs, {});
    EXPECT_EQ(ReadFileBytes(std::string(folder.c_str()) + "/7.cache"), "stale");
    // The skipped file is still listed beside the newly written one.
    EXPECT_EQ(InfoNames(folder), (std::vector<std::string> {"7.cache", "8.cache"}));

    ProceduralMaterialData changed = MakeRecord(3, 4, 4, 1);
    changed.m_Flags |= ProceduralMaterialData::kFlagInputsChanged;
    std::set<uint32_t> cached;
    SubstanceOutputMap read;
    EXPECT_FALSE(changed.LoadCachedOutputs(cached, read));
    // The empty map is the telling check: "stale" alone would make the load return false, but the
    // valid 8.cache would have been read had the folder been consulted.
    EXPECT_TRUE(read.empty());
    changed.m_LoadingBehavior = 1;
    // The flags are cleared so that the loading behavior alone has to stop the load.
    changed.m_Flags = 0;
    EXPECT_FALSE(changed.LoadCachedOutputs(cached, read));
    EXPECT_TRUE(read.empty());
}

// Run by Tests/CacheBlockExchange.py, which names a folder holding "outside.cache" (made with
// another LZ4 block codec) and expects "engine.cache" written there; skipped otherwise.
TEST_F(SubstanceOutputCacheTest, BlocksExchangeWithAnotherCodec)
{
    const char* exchange = std::getenv("RADIR_SUBSTANCE_EXCHANGE");
    if (exchange == nullptr)
        GTEST_SKIP() << "run by CacheBlockExchange.py";
    const std::string outside = ReadFileBytes(std::string(exchange) + "/outside.cache");
    SubstanceOutputTexture decoded;
    ASSERT_TRUE(DecodeSubstanceCacheFile(outside.data(), outside.size(), decoded));
    ProceduralMaterialData data = MakeRecord(4, 16, 8, 0);
    // The outside file must hold the pattern of output 0 at 16x8 with a full chain, which is 684
    // bytes.
    const SubstanceOutputTexture& expected = m_Outputs[100];
    EXPECT_EQ(std::memcmp(decoded.buffer, expected.buffer, GetSubstanceOutputChainSize(expected)), 0);
    FreeSubstanceOutput(decoded.buffer);

    CoreString path;
    ASSERT_TRUE(WriteCachedOutput(path, data.GetCacheFolder(), data.outputs[0], expected));
    std::filesystem::copy_file(
        path.c_str(), std::string(exchange) + "/engine.cache", std::filesystem::copy_options::overwrite_existing);
}

TEST_F(SubstanceOutputCacheTest, AGenerationServedWhollyByTheCacheMakesNoKitCall)
{
    SubstanceSystem system;
    SetSubstanceSystem(&system);
    ProceduralMaterialData data = MakeRecord(91, 4, 4, 1);
    data.SaveCachedOutputs(m_Outputs, {});
    // Assigning rather than adding the flag also drops kFlagOutputsCached, which the save had set,
    // so the record asks for every output as if nothing were stored.
    data.m_Flags = ProceduralMaterialData::kFlagGenerateAll;
    data.m_Inputs.push_back(SubstanceInput());
    SubstanceHandleRecord* handle = SubstanceHandleRecord::Create();
    handle->kitHandle = new SubstanceKitRenderer(&SubstanceSystem::OnMalloc);
    data.SetHandleRecord(handle);

    SubstanceOutputMap generated;
    EXPECT_TRUE(data.Generate(generated));
    EXPECT_EQ(generated.size(), 2u);
    // Not even the budget: the kit handle was never told anything.
    EXPECT_EQ(handle->kitHandle->GetMemoryBudget(), 0u);
    EXPECT_EQ(handle->kitHandle->GetComputeCount(), 0);
    EXPECT_EQ(handle->kitHandle->GetHintCount(), 0);
    EXPECT_EQ(system.GetBudgetHolder(), nullptr);
    EXPECT_EQ(data.m_Inputs[0].flags & kSubstanceInputPush, 0u);
    EXPECT_EQ(data.m_Flags & ProceduralMaterialData::kFlagGenerateAll, 0u);
    FreeAll(generated);
    // The handle is detached while the system is still published, because a handle's last release
    // also updates the system's budget holder.
    data.SetHandleRecord(nullptr);
    SetSubstanceSystem(nullptr);
}
