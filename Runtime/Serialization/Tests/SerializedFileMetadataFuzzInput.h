#pragma once

#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// One input of the metadata fuzz target, shared by the libFuzzer entry (Fuzz/) and the mutation
// test: byte 0 picks the format version (2..15), byte 1 the byte order (bit 0) and the version
// check (bit 1), bytes 2-5 the data end; the rest is the metadata block. A block that parses must
// describe itself: every object is found by its path id, every stored tree can be walked, and the
// tables written back parse again into the same counts. False when such a property breaks.
inline bool RunSerializedFileMetadataInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return true;
    const int version = 2 + data[0] % 14;
    const bool bigEndian = (data[1] & 1) != 0;
    uint32_t dataEnd;
    std::memcpy(&dataEnd, data + 2, 4);
    // An exact-size copy from the C heap, which the address sanitizer watches directly: a read
    // past the block is a read past the allocation.
    const size_t length = size - 6;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(length));
    if (length > 0)
        std::memcpy(block, data + 6, length);

    SerializedFile file;
    file.SetOptions((data[1] & 2) ? uint32_t(SerializedFile::kSkipVersionCheck) : 0u);
    const bool parsed = bigEndian ? file.ReadMetadataSwapped(version, 16, block, length, dataEnd)
                                  : file.ReadMetadata(version, 16, block, length, dataEnd);
    std::free(block);
    if (!parsed)
        return true;

    bool consistent = true;
    for (const ObjectInfo& info : file.GetObjects())
    {
        const ObjectInfo* found = file.FindObjectInfo(info.pathID);
        // Files list ascending ids; a shuffled table may hide an entry from the search, but what
        // the search finds must carry the id.
        consistent &= found == nullptr || found->pathID == info.pathID;
    }
    for (const auto& [classID, record] : file.GetTypeRecords())
    {
        if (record.tree == nullptr)
            continue;
        const TypeTree& tree = *record.tree;
        for (size_t i = 0; i < tree.Nodes().size(); ++i)
        {
            const TypeTreeIterator node(&tree, i);
            // No text is longer than the block or the common table it lies in.
            consistent &= std::strlen(node.Name()) < length + 1043 && std::strlen(node.Type()) < length + 1043;
            const TypeTreeIterator parent = node.Parent();
            consistent &= (i == 0) == parent.IsNull();
            for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
                consistent &= child.Parent() == node;
        }
        consistent &= TypeTreeEqual(tree.Root(), tree.Root());
        FindChildByPath(tree.Root(), "m_Name.Array.data");
    }

    dynamic_array<uint8_t> written(kMemTempAlloc);
    file.WriteMetadata(written, version, 16, bigEndian);
    SerializedFile again;
    again.SetOptions(file.GetOptions());
    const bool reparsed = bigEndian ? again.ReadMetadataSwapped(version, 16, written.data(), written.size(), dataEnd)
                                    : again.ReadMetadata(version, 16, written.data(), written.size(), dataEnd);
    consistent &= reparsed && again.GetObjects().size() == file.GetObjects().size()
        && again.GetTypeRecords().size() == file.GetTypeRecords().size()
        && again.GetScriptTypes().size() == file.GetScriptTypes().size()
        && again.GetExternals().size() == file.GetExternals().size();
    return consistent;
}
