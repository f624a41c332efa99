/*
 * Checks the readers of the binary sub-program record and of the binary program table against byte
 * buffers built by hand. One helper appends little-endian words and padded strings, and another
 * uses it to lay out a full sample record. The tests decode that sample, cut it short or change
 * single fields. Expected values depend on the order of the writer calls, so adding or moving a
 * field there shifts everything after it.
 */
#include "Runtime/ShaderDef/SubProgramRecord.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ShaderDef
{
namespace
{
// Writes records the way the shader compiler lays them out.
class RecordWriter
{
public:
    RecordWriter& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
        return *this;
    }
    // Writes the byte length, the characters, then zeros up to a multiple of 4. Padding goes by
    // the size of the whole buffer, which works because everything before the text is already
    // aligned: a 14-character text takes 4 + 14 + 2 = 20 bytes.
    RecordWriter& Text(const std::string& text)
    {
        U32(uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    RecordWriter& Param(const std::string& name, int32_t index, int32_t rows, int32_t columns, bool matrix, int32_t baseType)
    {
        return Text(name).U32(index).U32(rows).U32(columns).U32(matrix ? 1 : 0).U32(0).U32(baseType);
    }

    std::vector<uint8_t> bytes;
};

// The arguments replace the second channel binding only, so a test can try out-of-range values
// while the rest stays readable.
std::vector<uint8_t> SampleRecord(int32_t bindingSource = 2, int32_t bindingTarget = 1)
{
    RecordWriter w;
    w.U32(kSubProgramRecordMagic).U32(5).U32(0).U32(0).U32(0);
    w.U32(1).Text("RECORD_KEYWORD");
    w.Text("void main() {}");
    w.U32(3).U32(2).U32(0).U32(0).U32(bindingSource).U32(bindingTarget);
    w.U32(2);
    // The "$Globals" parameters end up in the record's own lists, split by the matrix flag, while
    // "Block" becomes a constant buffer.
    w.Text("$Globals").U32(0).U32(2).Param("_Color", 0, 1, 4, false, 0).Param("_Matrix", 16, 4, 4, true, 3);
    w.Text("Block").U32(20).U32(1).Param("_InBlock", 0, 1, 2, false, 1);
    w.U32(4);
    // The last word holds the dimension in its low 8 bits and the sampler unit above them: (5 <<
    // 8) | 2 reads back as sampler 5, dimension 2. With all 24 upper bits set, as in the next
    // entry, the sampler reads back as -1.
    w.Text("_MainTex").U32(0).U32(3).U32((5u << 8) | 2u);
    w.Text("_NoSampler").U32(0).U32(4).U32((0xFFFFFFu << 8) | 4u);
    w.Text("_Buffer").U32(1).U32(6).U32(0);
    w.Text("Block").U32(2).U32(1).U32(0);
    return w.bytes;
}

TEST(ShaderDefSubProgramRecord, ReadsEveryField)
{
    std::vector<uint8_t> bytes = SampleRecord();
    auto record = ReadSubProgramRecord(bytes.data(), bytes.data() + bytes.size());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->programType, 5);
    EXPECT_TRUE(record->keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("RECORD_KEYWORD")));
    EXPECT_EQ(record->code, "void main() {}");
    EXPECT_EQ(record->bindingFlags, 3);
    EXPECT_EQ(record->channels.source[1], 2);
    EXPECT_EQ(record->channels.targetMask, (1u << 0) | (1u << 1));
    ASSERT_EQ(record->valueParams.size(), 1u);
    EXPECT_EQ(record->valueParams[0].columns, 4);
    ASSERT_EQ(record->matrixParams.size(), 1u);
    EXPECT_EQ(record->matrixParams[0].baseType, 3);
    EXPECT_EQ(record->matrixParams[0].index, 16);
    ASSERT_EQ(record->constantBuffers.size(), 1u);
    EXPECT_EQ(record->constantBuffers[0].size, 20);
    EXPECT_EQ(record->constantBuffers[0].valueParams.at(0).name, "_InBlock");
    ASSERT_EQ(record->textures.size(), 2u);
    EXPECT_EQ(record->textures[0].unit, 3);
    EXPECT_EQ(record->textures[0].samplerUnit, 5);
    EXPECT_EQ(record->textures[0].dimension, 2);
    EXPECT_EQ(record->textures[1].samplerUnit, -1);
    EXPECT_EQ(record->buffers.at(0).index, 6);
    EXPECT_EQ(record->constantBufferBindings.at(0).index, 1);
    EXPECT_EQ(PeekSubProgramType(bytes.data(), bytes.data() + bytes.size()), 5);
}

TEST(ShaderDefSubProgramRecord, RefusesDamagedRecords)
{
    std::vector<uint8_t> good = SampleRecord();
    // Every truncation fails, wherever it cuts.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(ReadSubProgramRecord(good.data(), good.data() + length).has_value()) << length;

    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] ^= 1;
    EXPECT_FALSE(ReadSubProgramRecord(wrongMagic.data(), wrongMagic.data() + wrongMagic.size()).has_value());
    EXPECT_EQ(PeekSubProgramType(wrongMagic.data(), wrongMagic.data() + wrongMagic.size()), 0);
    // Seven bytes hold the magic but only three of the type's four, which gives 0 just as a wrong
    // magic does.
    EXPECT_EQ(PeekSubProgramType(good.data(), good.data() + 7), 0);

    struct Binding
    {
        int32_t source, target;
        bool readable;
    };
    // The pairs sit on both sides of the limits: sources -1 to 7 and targets -1 to 27 pass, one
    // step beyond either end fails.
    const Binding bindings[] = {{-1, -1, true}, {7, 27, true}, {0, 28, false}, {0, -2, false}, {8, 0, false}, {-2, 0, false}};
    for (const Binding& b : bindings)
    {
        std::vector<uint8_t> bytes = SampleRecord(b.source, b.target);
        EXPECT_EQ(ReadSubProgramRecord(bytes.data(), bytes.data() + bytes.size()).has_value(), b.readable)
            << b.source << " to " << b.target;
    }

    // A text length near 4 GiB must not wrap the padding arithmetic.
    RecordWriter huge;
    // Rounding 0xFFFFFFFE up to a multiple of 4 in 32 bits gives 0, which would pass a plain
    // bounds check.
    huge.U32(kSubProgramRecordMagic).U32(1).U32(0).U32(0).U32(0).U32(0).U32(0xFFFFFFFEu);
    EXPECT_FALSE(ReadSubProgramRecord(huge.bytes.data(), huge.bytes.data() + huge.bytes.size()).has_value());
}

TEST(ShaderDefSubProgramRecord, FindsBinaryEntriesInsideTheData)
{
    RecordWriter w;
    // A count, then an offset and a size per entry: 4 + 3 * 8 = 28 bytes, so entry 0 starts right
    // behind the table. Entry 1 is empty at the very end, offset 32, and still counts as found.
    // Entry 2 would appear to end at 0x10 if its offset and size were added in 32 bits.
    w.U32(3).U32(28).U32(4).U32(32).U32(0).U32(0xFFFFFFF0u).U32(0x20);
    w.U32(0xAABBCCDDu);
    std::vector<uint8_t> data = w.bytes;
    struct Case
    {
        uint32_t index;
        bool found;
        size_t size;
    };
    const Case cases[] = {{0, true, 4}, {1, true, 0}, {2, false, 0}, {3, false, 0}, {0xFFFFFFFFu, false, 0}};
    for (const Case& c : cases)
    {
        auto entry = FindBinaryProgramEntry(data, c.index);
        ASSERT_EQ(entry.has_value(), c.found) << c.index;
        if (entry)
        {
            EXPECT_EQ(entry->size(), c.size) << c.index;
        }
    }
    EXPECT_FALSE(FindBinaryProgramEntry({}, 0).has_value());
    // A count larger than the table that follows it.
    EXPECT_FALSE(FindBinaryProgramEntry(std::span<const uint8_t>(data.data(), 12), 1).has_value());
}
} // namespace
} // namespace ShaderDef
