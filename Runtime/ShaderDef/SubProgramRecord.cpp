/*
 * Decodes a serialized sub-program into a ParserSubProgram and locates such blocks inside a table
 * of entries. The record carries no internal offsets, so each field has to be consumed in its
 * stored order, even one whose value is dropped, through a single cursor that refuses to pass the
 * end. In ReadSubProgramRecord one refused read gives nullopt and the half-filled record is
 * discarded.
 */
#include "Runtime/ShaderDef/SubProgramRecord.h"

#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"

#include <cstring>
#include <string>

namespace ShaderDef
{
namespace
{
// Bounds-checked little-endian reads; the first short read fails the whole record.
class RecordReader
{
public:
    RecordReader(const uint8_t* begin, const uint8_t* end) : m_At(begin), m_End(end) {}

    bool U32(uint32_t& value)
    {
        // Compares the remaining distance, so no pointer beyond m_End is ever formed. A refused
        // read leaves both value and the cursor as they were.
        if (m_End - m_At < 4)
            return false;
        value = uint32_t(m_At[0]) | uint32_t(m_At[1]) << 8 | uint32_t(m_At[2]) << 16 | uint32_t(m_At[3]) << 24;
        m_At += 4;
        return true;
    }
    bool I32(int32_t& value)
    {
        uint32_t raw = 0;
        if (!U32(raw))
            return false;
        value = int32_t(raw);
        return true;
    }
    // A length, the bytes, zero padding to the next multiple of 4.
    bool Bytes(std::string& out)
    {
        uint32_t length = 0;
        if (!U32(length))
            return false;
        // Rounds up in 64 bits: length 5 takes 8 bytes, and a length near 0xFFFFFFFF grows past 32
        // bits instead of wrapping to a small number that would pass the check below.
        uint64_t padded = (uint64_t(length) + 3) & ~uint64_t(3);
        if (uint64_t(m_End - m_At) < padded)
            return false;
        out.assign(reinterpret_cast<const char*>(m_At), length);
        m_At += padded;
        return true;
    }

private:
    const uint8_t* m_At;
    const uint8_t* m_End;
};

bool ReadRecordParameters(RecordReader& reader, uint32_t count, std::vector<ParserValueParam>& values, std::vector<ParserMatrixParam>& matrices)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        int32_t index = 0, rows = 0, columns = 0, isMatrix = 0, unused = 0, baseType = 0;
        // The chain of || runs left to right, which is the stored field order, and stops at the
        // first short read.
        if (!reader.Bytes(name) || !reader.I32(index) || !reader.I32(rows) || !reader.I32(columns) || !reader.I32(isMatrix)
            || !reader.I32(unused) || !reader.I32(baseType))
            return false;
        // A matrix keeps its row count and a value its column count; the other dimension is
        // dropped.
        if (isMatrix != 0)
            matrices.push_back({std::move(name), baseType, index, rows});
        else
            values.push_back({std::move(name), baseType, index, columns});
    }
    return true;
}
} // namespace

std::optional<ParserSubProgram> ReadSubProgramRecord(const uint8_t* begin, const uint8_t* end)
{
    if (begin == nullptr || end < begin)
        return std::nullopt;
    RecordReader reader(begin, end);
    ParserSubProgram record;
    uint32_t magic = 0, unused = 0, count = 0;
    if (!reader.U32(magic) || magic != kSubProgramRecordMagic || !reader.I32(record.programType))
        return std::nullopt;
    // Three words of the record are not kept, but they must be consumed to bring the cursor to the
    // keyword count.
    for (int i = 0; i < 3; ++i)
        if (!reader.U32(unused))
            return std::nullopt;

    if (!reader.U32(count))
        return std::nullopt;
    // The count is not checked up front: a keyword takes at least its 4-byte length, so an
    // inflated count runs into the end of the block and fails there.
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string keyword;
        if (!reader.Bytes(keyword))
            return std::nullopt;
        record.keywords.Enable(ShaderKeywordRegistry::GetOrCreate(keyword));
    }
    if (!reader.Bytes(record.code))
        return std::nullopt;

    int32_t flags = 0;
    if (!reader.I32(flags) || !reader.U32(count))
        return std::nullopt;
    record.bindingFlags |= flags;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t source = 0, target = 0;
        if (!reader.I32(source) || !reader.I32(target))
            return std::nullopt;
        // Slots and masks hold 28 targets and 8 sources; anything else would write past them.
        if (target < -1 || target >= ChannelBindings::kTargetCount || source < -1 || source > 7)
            return std::nullopt;
        record.channels.BindChannel(source, target);
    }

    uint32_t blockCount = 0;
    if (!reader.U32(blockCount))
        return std::nullopt;
    for (uint32_t block = 0; block < blockCount; ++block)
    {
        // Name and size are stored for block 0 too, so they are read before the block test and
        // then dropped for it.
        ParserConstantBuffer buffer;
        uint32_t parameterCount = 0;
        if (!reader.Bytes(buffer.name) || !reader.I32(buffer.size) || !reader.U32(parameterCount))
            return std::nullopt;
        // Block 0 is the global block: its parameters are the program's own.
        if (block == 0)
        {
            if (!ReadRecordParameters(reader, parameterCount, record.valueParams, record.matrixParams))
                return std::nullopt;
            continue;
        }
        if (!ReadRecordParameters(reader, parameterCount, buffer.valueParams, buffer.matrixParams))
            return std::nullopt;
        record.constantBuffers.push_back(std::move(buffer));
    }

    if (!reader.U32(count))
        return std::nullopt;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        int32_t kind = 0, index = 0;
        uint32_t packed = 0;
        if (!reader.Bytes(name) || !reader.I32(kind) || !reader.I32(index) || !reader.U32(packed))
            return std::nullopt;
        // The entry is fully consumed by now, so a kind other than 0, 1 or 2 is skipped without
        // disturbing the next entry.
        if (kind == 0)
        {
            // A packed value of 0x00000302 gives sampler 3 and low byte 2; when the upper 24 bits
            // are all set, the sampler becomes -1.
            uint32_t sampler = packed >> 8;
            record.textures.push_back({std::move(name), index, sampler == 0xFFFFFFu ? -1 : int32_t(sampler), int32_t(packed & 0xFF)});
        }
        else if (kind == 1)
            record.buffers.push_back({std::move(name), index});
        else if (kind == 2)
            record.constantBufferBindings.push_back({std::move(name), index});
    }
    return record;
}

int32_t PeekSubProgramType(const uint8_t* begin, const uint8_t* end)
{
    // Eight bytes cover the magic and the type, so the two reads below cannot fail and their
    // results are ignored.
    if (begin == nullptr || end - begin < 8)
        return 0;
    RecordReader reader(begin, end);
    uint32_t magic = 0;
    int32_t type = 0;
    reader.U32(magic);
    reader.I32(type);
    return magic == kSubProgramRecordMagic ? type : 0;
}

std::optional<std::span<const uint8_t>> FindBinaryProgramEntry(std::span<const uint8_t> data, uint32_t index)
{
    RecordReader table(data.data(), data.data() + data.size());
    uint32_t count = 0;
    if (data.empty() || !table.U32(count) || index >= count)
        return std::nullopt;
    // Entry 2 starts at 4 + 2 * 8 = 20. The 64-bit product keeps a large index from wrapping back
    // into the table.
    uint64_t entry = 4 + uint64_t(index) * 8;
    if (entry + 8 > data.size())
        return std::nullopt;
    RecordReader pair(data.data() + entry, data.data() + data.size());
    uint32_t offset = 0, size = 0;
    pair.U32(offset);
    pair.U32(size);
    // Offsets count from the start of data, table included. Equality passes, so an empty entry may
    // sit at the very end.
    if (uint64_t(offset) + size > data.size())
        return std::nullopt;
    return data.subspan(offset, size);
}
} // namespace ShaderDef
