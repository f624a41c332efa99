/*
 * Pins the binary form of a shader and the handling of its LZ4-compressed sub-program data. The
 * tests build that data as a count, a table of offset and length pairs and a payload, then
 * compress it into a block which the shader unpacks to a stated size. Lookups work on the unpacked
 * bytes and must refuse a row that does not lie wholly inside them. Writing does not mirror this:
 * a written shader carries no program data and is marked as baked.
 */
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Serialization/Archive/Lz4Compressor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Appends the low byte first, so 0x0102 becomes 02 01 00 00 whatever the byte order of the
// machine.
void AppendWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

// Sub-program data with the given table and payload after it.
std::vector<uint8_t> SubPrograms(uint32_t count, const std::vector<std::pair<uint32_t, uint32_t>>& table, size_t payload)
{
    // Offsets count from the start of the data, not of the payload. The table ends at 4 + 8 per
    // row, so the payload begins at 12 for one row and at 20 for two.
    std::vector<uint8_t> bytes;
    AppendWord(bytes, count);
    for (const auto& [offset, length] : table)
    {
        AppendWord(bytes, offset);
        AppendWord(bytes, length);
    }
    for (size_t i = 0; i < payload; ++i)
        bytes.push_back(uint8_t('a' + i % 26));
    return bytes;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes)
{
    Lz4Compressor compressor;
    std::vector<uint8_t> compressed(compressor.GetCompressBound(bytes.size()));
    // Goes in as the room available and comes back as the size of the block, to which the buffer
    // is then cut.
    size_t length = compressed.size();
    EXPECT_TRUE(compressor.Compress(bytes.data(), bytes.size(), compressed.data(), length, 0));
    compressed.resize(length);
    return compressed;
}
} // namespace

TEST(ShaderTransferTests, WrittenShaderIsBakedWithoutProgramData)
{
    ScopedManager<Shader> dependency;
    ScopedManager<Shader> shader;
    shader->SetScriptDirect(CoreString("Shader \"Hidden/Plain\" { SubShader { Pass { } } }"));
    shader->GetDependencies().push_back(PPtr<Shader>(dependency.object));
    const std::vector<uint8_t> program = SubPrograms(1, {{12, 4}}, 4);
    const std::vector<uint8_t> compressed = Compress(program);
    shader->SetCompressedSubProgramData(compressed.data(), compressed.size(), uint32_t(program.size()));
    // Shows that the blob was unpacked, so its absence from the written bytes is the writer's
    // doing.
    ASSERT_EQ(shader->GetSubProgramData().size(), program.size());
    EXPECT_FALSE(shader->GetShaderIsBaked());

    const std::vector<uint8_t> bytes = StreamBytesOf(*shader);
    // The tail: decompressedSize 0, an empty blob, one dependency, then the baked flag padded.
    ASSERT_GE(bytes.size(), 28u);
    // The 28 bytes are 4 for the size, 4 for the blob length, 4 for the dependency count, 12 for
    // one reference and 4 for the padded flag, which therefore sits at 28 - 4 = 24.
    const size_t tail = bytes.size() - 28;
    EXPECT_EQ(Int32At(bytes, tail), 0);
    EXPECT_EQ(Int32At(bytes, tail + 4), 0);
    EXPECT_EQ(Int32At(bytes, tail + 8), 1);
    EXPECT_EQ(Int32At(bytes, tail + 12), dependency->GetInstanceID());
    EXPECT_EQ(bytes[tail + 24], 1);
    EXPECT_EQ(bytes.size() % 4, 0u);

    ScopedManager<Shader> read;
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*read, bytes), bytes.size());
    EXPECT_TRUE(read->GetShaderIsBaked());
    EXPECT_TRUE(read->GetSubProgramData().empty());
    EXPECT_EQ(read->GetScript(), shader->GetScript());
    ASSERT_EQ(read->GetDependencies().size(), 1u);
    EXPECT_EQ(read->GetDependencies()[0].GetInstanceID(), dependency->GetInstanceID());
}

TEST(ShaderTransferTests, ReadsAndDecompressesTheProgramBlob)
{
    ScopedManager<Shader> shader;
    const std::vector<uint8_t> program = SubPrograms(2, {{20, 3}, {23, 5}}, 8);
    const std::vector<uint8_t> compressed = Compress(program);
    // name, script, path, decompressedSize, blob (padded), no dependencies, not baked.
    std::vector<uint8_t> bytes;
    // Each zero word is the length of an empty string.
    for (int i = 0; i < 3; ++i)
        AppendWord(bytes, 0);
    AppendWord(bytes, uint32_t(program.size()));
    AppendWord(bytes, uint32_t(compressed.size()));
    bytes.insert(bytes.end(), compressed.begin(), compressed.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*shader, bytes), bytes.size());

    const uint8_t* data = nullptr;
    uint32_t length = 0;
    // Row 1 has offset 23, three bytes into the payload "abcdefgh", and length 5, which gives
    // "defgh".
    ASSERT_TRUE(shader->GetSubProgramData(1, data, length));
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::memcmp(data, "defgh", 5), 0);
    EXPECT_FALSE(shader->GetShaderIsBaked());
}

TEST(ShaderTransferTests, SubProgramLookupStaysInsideTheData)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> data;
        int index;
        bool found;
    };
    // Two rows and 8 payload bytes make 28 bytes: 24 + 4 ends exactly there and is found, 24 + 5
    // is not. A count of 1000 needs 4 + 8000 bytes, so even index 0 fails. 0xFFFFFFF0 + 0x20 wraps
    // to 16 in 32 bits, exactly the size of that data, so a check on the wrapped sum would let it
    // through.
    std::vector<Case> cases = {
        {"first program", SubPrograms(2, {{20, 4}, {24, 4}}, 8), 0, true},
        {"last byte included", SubPrograms(2, {{20, 4}, {24, 4}}, 8), 1, true},
        {"index equal to the count", SubPrograms(2, {{20, 4}, {24, 4}}, 8), 2, false},
        {"negative index", SubPrograms(2, {{20, 4}, {24, 4}}, 8), -1, false},
        {"count larger than the table", SubPrograms(1000, {{20, 4}, {24, 4}}, 8), 0, false},
        {"program past the end", SubPrograms(2, {{20, 4}, {24, 5}}, 8), 1, false},
        {"offset wrapping around", SubPrograms(1, {{0xFFFFFFF0u, 0x20}}, 4), 0, false},
        {"shorter than the count", {1, 0}, 0, false},
    };
    for (const Case& c : cases)
    {
        ScopedManager<Shader> shader;
        const std::vector<uint8_t> compressed = Compress(c.data);
        shader->SetCompressedSubProgramData(compressed.data(), compressed.size(), uint32_t(c.data.size()));
        ASSERT_EQ(shader->GetSubProgramData().size(), c.data.size()) << c.what;
        // Preset to values that a failed lookup must overwrite, so outputs left untouched are
        // noticed.
        const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
        uint32_t length = 7;
        EXPECT_EQ(shader->GetSubProgramData(c.index, data, length), c.found) << c.what;
        if (!c.found)
        {
            EXPECT_EQ(data, nullptr) << c.what;
            EXPECT_EQ(length, 0u) << c.what;
        }
    }
}

// A block counts only when it yields exactly the stated size; otherwise the shader holds no data
// at all, not a partial result. The true size here is 16, so stating 24 or 15 fails.
TEST(ShaderTransferTests, DamagedBlobsGiveNoProgramData)
{
    const std::vector<uint8_t> program = SubPrograms(1, {{12, 4}}, 4);
    const std::vector<uint8_t> compressed = Compress(program);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
        uint32_t decompressedSize;
    };
    std::vector<uint8_t> cut(compressed.begin(), compressed.end() - 2);
    // LZ4 expands data by a factor of about 255 at most, so a block this small cannot reach the
    // nearly 4 GiB of the fourth case.
    for (const Case& c : {Case {"stated size larger than the block yields", compressed, uint32_t(program.size() + 8)},
             Case {"stated size smaller than the block yields", compressed, uint32_t(program.size() - 1)},
             Case {"block cut short", cut, uint32_t(program.size())},
             Case {"stated size no block could reach", compressed, 0xFFFFFFF0u},
             Case {"no stated size", compressed, 0}, Case {"no block", {}, uint32_t(program.size())}})
    {
        ScopedManager<Shader> shader;
        shader->SetCompressedSubProgramData(c.blob.data(), c.blob.size(), c.decompressedSize);
        EXPECT_TRUE(shader->GetSubProgramData().empty()) << c.what;
        const uint8_t* data = nullptr;
        uint32_t length = 0;
        EXPECT_FALSE(shader->GetSubProgramData(0, data, length)) << c.what;
    }
}
