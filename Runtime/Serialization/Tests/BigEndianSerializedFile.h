#pragma once

#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileHeader.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

// The engine writes little-endian files only; the readers of big-endian ones are checked against
// copies made here: the metadata written again in big-endian order and every stored value of
// every object swapped in place, walking the object's stored type tree.
namespace big_endian_copy
{
inline bool SwapStoredValues(const TypeTreeIterator& node, std::vector<uint8_t>& bytes, size_t& position, size_t end)
{
    const TypeTreeNode& stored = node.Node();
    if (stored.m_IsArray)
    {
        if (position + 4 > end)
            return false;
        uint32_t count = 0;
        for (int i = 0; i < 4; ++i)
            count |= uint32_t(bytes[position + size_t(i)]) << (8 * i);
        std::reverse(bytes.begin() + ptrdiff_t(position), bytes.begin() + ptrdiff_t(position + 4));
        position += 4;
        const TypeTreeIterator element = node.FirstChild().NextSibling();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (element.IsNull() || !SwapStoredValues(element, bytes, position, end))
                return false;
        }
    }
    else if (node.FirstChild().IsNull())
    {
        // A struct without fields has no bytes, whatever size it states.
        if (stored.m_ByteSize < 0)
            return true;
        if (position + size_t(stored.m_ByteSize) > end)
            return false;
        if (stored.m_ByteSize == 2 || stored.m_ByteSize == 4 || stored.m_ByteSize == 8)
            std::reverse(bytes.begin() + ptrdiff_t(position), bytes.begin() + ptrdiff_t(position + size_t(stored.m_ByteSize)));
        position += size_t(stored.m_ByteSize);
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            if (!SwapStoredValues(child, bytes, position, end))
                return false;
        }
    }
    if (stored.m_MetaFlag & kMetaAlignBytes)
        position = (position + 3) & ~size_t(3);
    return true;
}

inline uint32_t BigEndianWord(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}
} // namespace big_endian_copy

// A big-endian copy of a little-endian file of a format with the metadata after the header and
// type trees stored; `scratchPath` is where the original is written to be opened. Empty when the
// file is not such a file.
inline std::vector<uint8_t> BigEndianCopy(const std::vector<uint8_t>& little, const char* scratchPath)
{
    using namespace big_endian_copy;
    if (little.size() < kSerializedFileHeaderSize || little[16] != 0)
        return {};
    FILE* scratch = std::fopen(scratchPath, "wb");
    if (scratch == nullptr)
        return {};
    std::fwrite(little.data(), 1, little.size(), scratch);
    std::fclose(scratch);

    std::vector<uint8_t> big = little;
    SerializedFile* file = SerializedFile::Create();
    bool ok = file->InitializeRead(scratchPath, ResourceImageGroup {}, 7168, 0, 0, ~uint64_t(0)) == 0;
    const uint32_t metadataSize = BigEndianWord(little, 0);
    const uint32_t version = BigEndianWord(little, 8);
    const uint32_t dataOffset = BigEndianWord(little, 12);
    if (ok)
    {
        dynamic_array<uint8_t> metadata(kMemTempAlloc);
        file->WriteMetadata(metadata, int(version), dataOffset, true);
        ok = metadata.size() == metadataSize;
        if (ok)
            std::copy(metadata.begin(), metadata.end(), big.begin() + kSerializedFileHeaderSize);
        big[16] = 1;
    }
    for (const ObjectInfo& info : ok ? file->GetObjects() : dynamic_array<ObjectInfo>(kMemTempAlloc))
    {
        const TypeRecord* record = file->FindTypeRecord(info.typeID);
        size_t position = info.byteStart;
        ok = ok && record != nullptr && record->tree != nullptr
            && SwapStoredValues(record->tree->Root(), big, position, size_t(info.byteStart) + info.byteSize);
    }
    file->Release();
    return ok ? big : std::vector<uint8_t>();
}
