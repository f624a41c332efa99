#pragma once

#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MonoTests
{
// Little- or big-endian stream bytes written value by value.
class StreamBytes
{
public:
    explicit StreamBytes(bool bigEndian = false)
        : m_BigEndian(bigEndian)
    {
    }
    StreamBytes& Int32(int32_t value) { return Put(uint64_t(uint32_t(value)), 4); }
    StreamBytes& Int64(int64_t value) { return Put(uint64_t(value), 8); }
    StreamBytes& Byte(uint8_t value) { return Put(value, 1); }
    // Length, bytes and padding to four.
    StreamBytes& String(const std::string& text)
    {
        Int32(int32_t(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return Align();
    }
    StreamBytes& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_Bytes; }

private:
    StreamBytes& Put(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            const int shift = m_BigEndian ? (size - 1 - i) * 8 : i * 8;
            m_Bytes.push_back(uint8_t(value >> shift));
        }
        return *this;
    }

    std::vector<uint8_t> m_Bytes;
    bool m_BigEndian;
};

// One line per node: depth, name, type, version, meta flags without the alignment bits, and
// " aligned" when the stream aligns after the node ("4 m_FileID int v1 m1").
inline std::string DescribeTree(const TypeTree& tree)
{
    std::string text;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        TypeTreeIterator node(&tree, i);
        text += std::to_string(node.Node().m_Level) + " " + node.Name() + " " + node.Type() + " v"
            + std::to_string(node.Node().m_Version) + " m" + std::to_string(node.Node().m_MetaFlag & ~0xC000u)
            + ((node.Node().m_MetaFlag & 0x4000u) != 0 ? " aligned\n" : "\n");
    }
    return text;
}

// The type tree an object's RunTransfer builds, rooted at "Base".
template<class T> TypeTree BuildObjectTree(T& object)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, &object, int32_t(sizeof(T)));
    object.RunTransfer(build);
    return tree;
}

// Reads bytes through a stored tree into an object.
template<class T>
void ReadThroughTree(T& object, const TypeTree& stored, const std::vector<uint8_t>& bytes, TransferFlags flags = 0)
{
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(stored.Root(), image.Reader(), 0, bytes.size(), flags);
    object.RunTransfer(transfer);
}
} // namespace MonoTests
