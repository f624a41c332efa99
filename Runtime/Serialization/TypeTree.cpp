#include "Runtime/Serialization/TypeTree.h"

#include "Runtime/CoreServices/Strings/CommonStringTable.h"

#include <cstring>

namespace
{
TypeTreeNode MakeNode(uint8_t level)
{
    return TypeTreeNode {1, level, 0, 0, 0, -1, -1, 0};
}

// Before start-up has built the shared hash table the buffer is scanned.
const char* FindCommon(const char* text)
{
    if (IsCommonString(text))
        return text;
    if (*text == '\0')
        return kCommonStringBuffer.data() + kCommonStringEmptyOffset;
    if (const CommonStringHashTable* table = GetCommonStringTable())
        return table->Find(text);
    for (size_t at = 0; at < kCommonStringEmptyOffset; at += std::strlen(kCommonStringBuffer.data() + at) + 1)
    {
        if (std::strcmp(kCommonStringBuffer.data() + at, text) == 0)
            return kCommonStringBuffer.data() + at;
    }
    return nullptr;
}
} // namespace

TypeTree::TypeTree(MemoryLabel label)
    : m_Nodes(label)
    , m_StringBuffer(label)
    , m_ByteOffsets(label)
{
    m_Nodes.push_back(MakeNode(0));
}

void TypeTree::Reset()
{
    m_Nodes.clear();
    m_StringBuffer.clear();
    m_ByteOffsets.clear();
    m_Nodes.push_back(MakeNode(0));
}

TypeTreeIterator TypeTree::Root() const
{
    return TypeTreeIterator(this, 0);
}

TypeTreeIterator TypeTree::AddChild(const TypeTreeIterator& parent)
{
    m_Nodes.push_back(MakeNode(uint8_t(m_Nodes[parent.Index()].m_Level + 1)));
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

void TypeTree::SetType(const TypeTreeIterator& node, const char* text)
{
    const uint32_t offset = AssignTypeTreeString(text);
    m_Nodes[node.Index()].m_TypeStrOffset = offset;
}

void TypeTree::SetName(const TypeTreeIterator& node, const char* text)
{
    const uint32_t offset = AssignTypeTreeString(text);
    m_Nodes[node.Index()].m_NameStrOffset = offset;
}

void TypeTree::SetByteOffset(const TypeTreeIterator& node, int32_t offset)
{
    if (m_ByteOffsets.size() < node.Index() + 1)
        m_ByteOffsets.resize_initialized(node.Index() + 1, -1);
    m_ByteOffsets[node.Index()] = offset;
}

uint32_t TypeTree::AssignTypeTreeString(const char* text)
{
    if (const char* common = FindCommon(text))
        return kCommonStringReferenceBit | uint32_t(common - kCommonStringBuffer.data());

    const size_t length = std::strlen(text);
    const char* buffer = m_StringBuffer.data();
    for (size_t at = 0; at < m_StringBuffer.size();)
    {
        const size_t entry = std::strlen(buffer + at);
        if (entry == length && std::memcmp(buffer + at, text, length) == 0)
            return uint32_t(at);
        at += entry + 1;
    }
    const size_t start = m_StringBuffer.size();
    m_StringBuffer.insert(m_StringBuffer.end(), text, text + length + 1);
    return uint32_t(start);
}

const char* TypeTree::StringAt(uint32_t offset) const
{
    if (offset & kCommonStringReferenceBit)
    {
        const char* text = CommonStringAt(offset & ~kCommonStringReferenceBit);
        return text != nullptr ? text : "";
    }
    return offset < m_StringBuffer.size() ? m_StringBuffer.data() + offset : "";
}

int32_t TypeTreeIterator::ByteOffset() const
{
    const dynamic_array<int32_t>& offsets = m_Tree->ByteOffsets();
    return m_Index < offsets.size() ? offsets[m_Index] : -1;
}

TypeTreeIterator TypeTreeIterator::FirstChild() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    if (m_Index + 1 < nodes.size() && nodes[m_Index + 1].m_Level == nodes[m_Index].m_Level + 1)
        return TypeTreeIterator(m_Tree, m_Index + 1);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::NextSibling() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint8_t level = nodes[m_Index].m_Level;
    for (size_t i = m_Index + 1; i < nodes.size(); ++i)
    {
        if (nodes[i].m_Level == level)
            return TypeTreeIterator(m_Tree, i);
        if (nodes[i].m_Level < level)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Parent() const
{
    const dynamic_array<TypeTreeNode>& nodes = m_Tree->Nodes();
    const uint8_t level = nodes[m_Index].m_Level;
    for (size_t i = m_Index; i-- > 0;)
    {
        if (nodes[i].m_Level + 1 == level)
            return TypeTreeIterator(m_Tree, i);
    }
    return TypeTreeIterator();
}
