#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"

TypeTreeBuildTransfer::TypeTreeBuildTransfer(
    TypeTree& tree, TransferFlags flags, const void* objectBase, int32_t objectSize)
    : m_Flags(flags)
    , m_Tree(tree)
    , m_ObjectBase(static_cast<const uint8_t*>(objectBase))
    , m_ObjectSize(objectSize)
{
}

void TypeTreeBuildTransfer::SetSecondRange(const void* base, int32_t size)
{
    m_SecondBase = static_cast<const uint8_t*>(base);
    m_SecondSize = size;
}

void TypeTreeBuildTransfer::BeginTransfer(
    const char* name, const char* type, const void* address, TransferMetaFlags meta)
{
    TypeTreeIterator node;
    if (m_Current.IsNull())
    {
        node = m_Tree.Root();
        m_Tree.Nodes()[0].m_MetaFlag = meta;
    }
    else
    {
        const TransferMetaFlags inherited = Current().m_MetaFlag;
        node = m_Tree.AddChild(m_Current);
        m_Tree.Nodes()[node.Index()].m_MetaFlag = (meta | inherited) & ~TransferMetaFlags(kMetaAnyChildAligned);
    }
    m_Tree.SetType(node, type);
    m_Tree.SetName(node, name);
    TypeTreeNode& created = m_Tree.Nodes()[node.Index()];
    created.m_ByteSize = 0;
    if ((created.m_MetaFlag & kMetaUnnumbered) && (m_Flags & kTransferIgnoreUnnumberedFields))
        created.m_Index = -1;
    else
        created.m_Index = m_NextIndex++;

    if (address != nullptr && m_ObjectBase != nullptr)
    {
        // Compared as integers: a temporary's address need not lie in either object.
        const intptr_t at = reinterpret_cast<intptr_t>(address);
        const intptr_t first = at - reinterpret_cast<intptr_t>(m_ObjectBase);
        const intptr_t second = at - reinterpret_cast<intptr_t>(m_SecondBase);
        if (first >= 0 && first < m_ObjectSize)
            m_Tree.SetByteOffset(node, int32_t(first));
        else if (m_SecondBase != nullptr && second >= 0 && second < m_SecondSize)
            m_Tree.SetByteOffset(node, int32_t(uint32_t(second) | 0x80000000u));
    }
    m_Current = node;
}

void TypeTreeBuildTransfer::EndTransfer()
{
    const TypeTreeNode child = Current();
    m_Current = m_Current.Parent();
    if (m_Current.IsNull())
        return;
    TypeTreeNode& parent = Current();
    parent.m_ByteSize = (parent.m_ByteSize == -1 || child.m_ByteSize == -1) ? -1 : parent.m_ByteSize + child.m_ByteSize;
    if (child.m_MetaFlag & kMetaAnyChildAligned)
        parent.m_MetaFlag |= kMetaAnyChildAligned;
}

void TypeTreeBuildTransfer::BeginArrayTransfer(
    const char* name, const char* type, const void* /*countAddress*/, TransferMetaFlags meta)
{
    BeginTransfer(name, type, nullptr, meta);
    Current().m_IsArray = 1;
    BeginTransfer("size", CommonString::kInt, nullptr, 0);
    SetByteSize(4);
    EndTransfer();
}

void TypeTreeBuildTransfer::EndArrayTransfer()
{
    Current().m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeBuildTransfer::SetVersion(int version)
{
    Current().m_Version = int16_t(version);
}

void TypeTreeBuildTransfer::SetByteSize(int32_t size)
{
    Current().m_ByteSize = size;
}

void TypeTreeBuildTransfer::Align()
{
    if (m_Current.IsNull())
        return;
    // The current node's subtree is the tail of the tree, so its last child is the last node one
    // level below it; the field just transferred.
    dynamic_array<TypeTreeNode>& nodes = m_Tree.Nodes();
    const uint8_t childLevel = uint8_t(Current().m_Level + 1);
    size_t last = nodes.size();
    while (--last > m_Current.Index() && nodes[last].m_Level != childLevel)
    {
    }
    if (last == m_Current.Index())
        return;
    TypeTreeIterator child(&m_Tree, last);
    m_Tree.Nodes()[child.Index()].m_MetaFlag |= kMetaAlignBytes;
    Current().m_MetaFlag |= kMetaAnyChildAligned;
}

void TypeTreeBuildTransfer::TransferTypelessSize(int32_t& count, const char* name, TransferMetaFlags meta)
{
    BeginArrayTransfer(name, "TypelessData", &count, meta);
    uint8_t element = 0;
    Transfer(element, "data", meta);
    EndArrayTransfer();
    Align();
    m_InTypeless = true;
}
