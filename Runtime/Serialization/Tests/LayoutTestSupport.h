#pragma once

#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// The stored-value converters that the persistent manager registers, for one test.
class LayoutTransferTest : public testing::Test
{
protected:
    void SetUp() override { TypeTreeReadTransfer::RegisterBasicTypeConversions(); }
    void TearDown() override { TypeTreeReadTransfer::ClearTypeConversions(); }
};

// Reads bytes stored with the given tree into target, as the persistent manager does for an
// object whose stored layout differs.
template<class Target>
void ReadWithTree(Target& target, const TypeTree& tree, const std::vector<uint8_t>& bytes, TransferFlags flags = 0)
{
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), flags);
    ASSERT_NE(transfer.BeginTransfer("Base", Target::GetTypeString(), nullptr, true), kNotFound);
    target.Transfer(transfer);
    transfer.EndTransfer();
    transfer.End();
}

// Reads a value stored with another (older) layout into an object through the stored tree, as
// the persistent manager reads an object whose stored layout differs. The stored value is a plain
// struct with GetTypeString and Transfer.
template<class Stored> void ReadObjectThroughStoredLayout(Object& object, Stored& stored)
{
    const TypeTree tree = BuildTree(stored);
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer read(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    object.RunTransfer(read);
}

// Reverses each 4-byte group of [begin, end): the big-endian form of a run of 32-bit values.
inline void SwapWords(std::vector<uint8_t>& bytes, size_t begin, size_t end)
{
    for (size_t at = begin; at + 4 <= end; at += 4)
    {
        std::swap(bytes[at], bytes[at + 3]);
        std::swap(bytes[at + 1], bytes[at + 2]);
    }
}

// One line per node: depth, type, name, byte size, own and inherited meta flags, version.
inline std::string DescribeTree(const TypeTree& tree)
{
    std::string out;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& n = node.Node();
        out += std::to_string(n.m_Level) + " " + node.Type() + " " + node.Name() + " " + std::to_string(n.m_ByteSize)
            + " " + std::to_string(n.m_MetaFlag) + (n.m_Version != 1 ? " v" + std::to_string(n.m_Version) : "")
            + (n.m_IsArray ? " array" : "") + "\n";
    }
    return out;
}
