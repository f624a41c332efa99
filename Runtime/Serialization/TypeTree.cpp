/*
 * Keeps a tree of field descriptions as one flat list, each node followed by its subtree and
 * marked with its level, so iterators find relatives by comparing levels. Type and name texts are
 * offsets, into the common string buffer when the reference bit is set and otherwise into the
 * tree's own buffer. A tree is built by AddChild and the setters, or read in one of two stored
 * forms chosen by the format version; Write picks the form by the same test. Comparing and hashing
 * go by the texts, not by which buffer holds them, so separately built trees can match.
 */
#include "Runtime/Serialization/TypeTree.h"

#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/CommonStringTable.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/SerializedFile/MetadataCursor.h"
#include "Runtime/Serialization/SerializedFile/MetadataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace
{
// A new node starts at version 1 with a size and index of -1. Its string offsets are 0, which
// reads as empty text while the tree's string buffer is empty.
TypeTreeNode MakeNode(uint8_t level)
{
    return TypeTreeNode {1, level, 0, 0, 0, -1, -1, 0};
}

// The root has depth 0, so depths 0 to 49 are accepted and a node at depth 50 is refused. This
// bounds the recursion and keeps the level within its byte.
constexpr int kMaxRecursiveDepth = 50;
constexpr uint32_t kMaxRecursiveChildren = 5000;
constexpr size_t kNodeBytes = sizeof(TypeTreeNode);

// Format 11 falls between the two tests and uses the recursive form.
bool UsesBlobForm(int formatVersion)
{
    return formatVersion == 10 || formatVersion >= 12;
}

void SwapNode(TypeTreeNode& node)
{
    SwapEndianBytes(node.m_Version);
    SwapEndianBytes(node.m_TypeStrOffset);
    SwapEndianBytes(node.m_NameStrOffset);
    SwapEndianBytes(node.m_ByteSize);
    SwapEndianBytes(node.m_Index);
    SwapEndianBytes(node.m_MetaFlag);
}

// Offsets can be compared only when both point into the common buffer, which all trees share. A
// private offset means something only within its own tree, so the texts are compared instead.
bool SameText(const TypeTree& treeA, uint32_t a, const TypeTree& treeB, uint32_t b)
{
    if ((a & kCommonStringReferenceBit) && (b & kCommonStringReferenceBit))
        return a == b;
    return std::strcmp(treeA.StringAt(a), treeB.StringAt(b)) == 0;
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

// Appends at the end of the list, so parent must be the last node or one of its ancestors. With
// levels 0, 1, 2, 1, a child added to the first level 1 node would land under the second one.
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
    // The list grows only as far as needed, with -1 for nodes skipped. Setting node 5 in an empty
    // list makes six entries, the first five -1.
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
    // The terminator is copied too, because lookups rely on it. After "ab", which fills 3 bytes,
    // the next new text starts at offset 3.
    const size_t start = m_StringBuffer.size();
    m_StringBuffer.insert(m_StringBuffer.end(), text, text + length + 1);
    return uint32_t(start);
}

// An offset out of range reads as empty text instead of failing. A text from the tree's own buffer
// must not be held across a call that adds strings, as the buffer may move.
const char* TypeTree::StringAt(uint32_t offset) const
{
    if (offset & kCommonStringReferenceBit)
    {
        const char* text = CommonStringAt(offset & ~kCommonStringReferenceBit);
        return text != nullptr ? text : "";
    }
    return offset < m_StringBuffer.size() ? m_StringBuffer.data() + offset : "";
}

// Blob trees are taken as stored, so what later walks rely on is checked once here: a root first,
// each node at most one level below the one before it and never a second root, and a string
// buffer whose last text is terminated (lookups then never run past it).
bool TypeTree::IsWellFormed() const
{
    if (m_Nodes.empty() || m_Nodes[0].m_Level != 0)
        return false;
    for (size_t i = 1; i < m_Nodes.size(); ++i)
    {
        // Levels 0, 1, 2, 1 pass; 0, 1, 3 fails, because the last node has no parent at level 2.
        if (m_Nodes[i].m_Level == 0 || m_Nodes[i].m_Level > m_Nodes[i - 1].m_Level + 1)
            return false;
    }
    return m_StringBuffer.empty() || m_StringBuffer.back() == '\0';
}

bool TypeTree::Read(MetadataCursor& cursor, int formatVersion)
{
    if (UsesBlobForm(formatVersion))
        return ReadBlob(cursor);
    return ReadRecursive(cursor, formatVersion);
}

// count (u32), string bytes (u32), count nodes of 24 bytes as in memory, the string bytes.
bool TypeTree::ReadBlob(MetadataCursor& cursor)
{
    const uint32_t count = cursor.Read<uint32_t>();
    const uint32_t stringBytes = cursor.Read<uint32_t>();
    // The sizes are checked before the lists are resized, and in 64 bits so that the product
    // cannot wrap, even for the largest 32-bit count.
    if (cursor.Failed() || uint64_t(count) * kNodeBytes + stringBytes > cursor.Remaining())
    {
        cursor.Fail();
        return false;
    }
    m_Nodes.resize_uninitialized(count);
    m_StringBuffer.resize_uninitialized(stringBytes);
    m_ByteOffsets.clear();
    cursor.ReadBytes(m_Nodes.data(), size_t(count) * kNodeBytes);
    cursor.ReadBytes(m_StringBuffer.data(), stringBytes);
    if (cursor.Swaps())
    {
        for (TypeTreeNode& node : m_Nodes)
            SwapNode(node);
    }
    // On false the nodes just read stay in place, so the caller must not walk this tree.
    return IsWellFormed();
}

struct TypeTree::StoredTextIndex
{
    // Views into the metadata block, which outlives the read.
    std::unordered_map<std::string_view, uint32_t> offsets;
};

bool TypeTree::ReadRecursive(MetadataCursor& cursor, int formatVersion)
{
    Reset();
    StoredTextIndex texts;
    return ReadRecursiveNode(cursor, formatVersion, 0, 0, texts);
}

// AssignTypeTreeString's result, found through the index instead of a scan of the buffer.
uint32_t TypeTree::AssignStoredText(const char* text, StoredTextIndex& texts)
{
    if (const char* common = FindCommon(text))
        return kCommonStringReferenceBit | uint32_t(common - kCommonStringBuffer.data());
    const auto [entry, added] = texts.offsets.try_emplace(std::string_view(text), uint32_t(m_StringBuffer.size()));
    if (added)
        m_StringBuffer.insert(m_StringBuffer.end(), text, text + entry->first.size() + 1);
    return entry->second;
}

// type text, name text, then the numbers of the format's generation, then the children.
bool TypeTree::ReadRecursiveNode(
    MetadataCursor& cursor, int formatVersion, size_t node, int depth, StoredTextIndex& texts)
{
    const char* type = cursor.ReadTerminatedText();
    // These two spellings are replaced so that lookups by the common type names match;
    // BeginTransfer is asked for an array's size as CommonString::kInt, for one.
    if (std::strcmp(type, "SInt32") == 0)
        type = CommonString::kInt;
    else if (std::strcmp(type, "UInt32") == 0)
        type = CommonString::kUnsignedInt;
    const char* name = cursor.ReadTerminatedText();
    if (cursor.Failed())
        return false;
    // This reference holds only until AddChild below, which may move the nodes, so all fields are
    // filled before the children are read.
    TypeTreeNode& read = m_Nodes[node];
    read.m_TypeStrOffset = AssignStoredText(type, texts);
    read.m_NameStrOffset = AssignStoredText(name, texts);
    read.m_ByteSize = cursor.Read<int32_t>();
    // Format 2 carries four more bytes here. Format 3 has neither index nor flags, so those keep
    // the -1 and 0 of MakeNode.
    if (formatVersion == 2)
        cursor.Skip(4);
    if (formatVersion != 3)
        read.m_Index = cursor.Read<int32_t>();
    read.m_IsArray = uint8_t(cursor.Read<int32_t>());
    read.m_Version = int16_t(cursor.Read<int32_t>());
    if (formatVersion != 3)
        read.m_MetaFlag = cursor.Read<uint32_t>();
    const uint32_t children = cursor.Read<uint32_t>();
    if (cursor.Failed())
        return false;
    if (children > kMaxRecursiveChildren || depth >= kMaxRecursiveDepth)
    {
        RADIR_LOG_ERROR("Fatal error while reading file. Header is invalid!");
        return false;
    }
    // Each child's whole subtree is appended before the next child, which keeps the list in the
    // order the iterators need.
    for (uint32_t i = 0; i < children; ++i)
    {
        const size_t child = AddChild(TypeTreeIterator(this, node)).Index();
        if (!ReadRecursiveNode(cursor, formatVersion, child, depth + 1, texts))
            return false;
    }
    return true;
}

void TypeTree::Write(MetadataWriter& writer, int formatVersion) const
{
    if (UsesBlobForm(formatVersion))
        WriteBlob(writer);
    else
        WriteRecursiveNode(writer, formatVersion, 0);
}

void TypeTree::WriteBlob(MetadataWriter& writer) const
{
    writer.Write(uint32_t(m_Nodes.size()));
    writer.Write(uint32_t(m_StringBuffer.size()));
    // The loop takes copies, so swapping leaves the tree itself as it was.
    for (TypeTreeNode node : m_Nodes)
    {
        if (writer.Swaps())
            SwapNode(node);
        writer.WriteBytes(&node, kNodeBytes);
    }
    writer.WriteBytes(m_StringBuffer.data(), m_StringBuffer.size());
}

// Returns the position after the node's subtree.
size_t TypeTree::WriteRecursiveNode(MetadataWriter& writer, int formatVersion, size_t node) const
{
    const TypeTreeIterator at(this, node);
    const TypeTreeNode& written = at.Node();
    writer.WriteText(at.Type());
    writer.WriteText(at.Name());
    writer.Write(written.m_ByteSize);
    if (formatVersion == 2)
        writer.Write(int32_t(0));
    if (formatVersion != 3)
        writer.Write(written.m_Index);
    writer.Write(int32_t(written.m_IsArray));
    writer.Write(int32_t(written.m_Version));
    if (formatVersion != 3)
        writer.Write(written.m_MetaFlag);

    uint32_t children = 0;
    for (TypeTreeIterator child = at.FirstChild(); !child.IsNull(); child = child.NextSibling())
        ++children;
    writer.Write(children);
    // Each call returns where the next child begins. Node 3 with two leaves writes 4 and 5 and
    // returns 6.
    size_t next = node + 1;
    for (uint32_t i = 0; i < children; ++i)
        next = WriteRecursiveNode(writer, formatVersion, next);
    return next;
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

// Deeper nodes are passed over and a shallower one ends the search. With levels 0, 1, 2, 2, 1,
// node 1 finds node 4, while node 3 finds nothing.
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

TypeTreeIterator TypeTreeIterator::LastSibling() const
{
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = NextSibling(); !next.IsNull(); next = next.NextSibling())
        last = next;
    return last;
}

// Walks back to the nearest node one level up. The root gives a null iterator.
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

// Compares size, version, the align flag, name and type, then the children in order. The index,
// the array flag and the other flags may differ.
bool TypeTreeEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& nodeA = a.Node();
    const TypeTreeNode& nodeB = b.Node();
    if (nodeA.m_ByteSize != nodeB.m_ByteSize || nodeA.m_Version != nodeB.m_Version
        || ((nodeA.m_MetaFlag ^ nodeB.m_MetaFlag) & kMetaAlignBytes) != 0
        || !SameText(*a.Tree(), nodeA.m_NameStrOffset, *b.Tree(), nodeB.m_NameStrOffset)
        || !SameText(*a.Tree(), nodeA.m_TypeStrOffset, *b.Tree(), nodeB.m_TypeStrOffset))
        return false;
    TypeTreeIterator childA = a.FirstChild();
    TypeTreeIterator childB = b.FirstChild();
    for (; !childA.IsNull() && !childB.IsNull(); childA = childA.NextSibling(), childB = childB.NextSibling())
    {
        if (!TypeTreeEqual(childA, childB))
            return false;
    }
    return childA.IsNull() && childB.IsNull();
}

namespace
{
// Writes the same properties that TypeTreeEqual compares, so equal trees give equal bytes.
// Terminators are kept so that names and types cannot run together: ab, c and a, bc differ.
void AppendLayout(const TypeTreeIterator& node, dynamic_array<uint8_t>& bytes)
{
    const TypeTreeNode& stored = node.Node();
    const int32_t fields[3] = {stored.m_ByteSize, stored.m_Version, int32_t(stored.m_MetaFlag & kMetaAlignBytes)};
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(fields);
    bytes.insert(bytes.end(), raw, raw + sizeof(fields));
    for (const char* text : {node.Name(), node.Type()})
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(text),
            reinterpret_cast<const uint8_t*>(text) + std::strlen(text) + 1);
    // Children are bracketed, so that a different nesting of the same nodes hashes apart.
    bytes.push_back('(');
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        AppendLayout(child, bytes);
    bytes.push_back(')');
}
} // namespace

Hash128 HashTypeTree(const TypeTreeIterator& root)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    AppendLayout(root, bytes);
    Hash128 hash;
    SpookyHash::Hash128(bytes.data(), bytes.size(), &hash.u64[0], &hash.u64[1]);
    return hash;
}

// Follows a dotted path one name at a time: a.b looks for a among the children of node, then for b
// among those of a. A null iterator comes back as soon as a part is missing.
TypeTreeIterator FindChildByPath(const TypeTreeIterator& node, const char* path)
{
    TypeTreeIterator at = node;
    while (!at.IsNull())
    {
        const char* dot = std::strchr(path, '.');
        const size_t length = dot != nullptr ? size_t(dot - path) : std::strlen(path);
        TypeTreeIterator child = at.FirstChild();
        // The character after the matched part must end the name, or m_Pos would also find
        // m_Position.
        while (!child.IsNull() && (std::strncmp(child.Name(), path, length) != 0 || child.Name()[length] != '\0'))
            child = child.NextSibling();
        if (dot == nullptr || child.IsNull())
            return child;
        at = child;
        path = dot + 1;
    }
    return at;
}

// Fills the tree by running the object's own transfer over it. Success is judged by the root's
// type: a transfer that leaves it empty gives false and a tree with only a blank root.
bool GenerateTypeTree(Object& object, TypeTree& tree, TransferFlags flags)
{
    tree.Reset();
    const ClassRegistryEntry* entry = Object::GetClassInfo(object.GetClassID());
    TypeTreeBuildTransfer transfer(tree, flags, &object, entry != nullptr ? entry->size : 0);
    object.RunTransfer(transfer);
    if (tree.Root().Type()[0] != '\0')
        return true;
    tree.Reset();
    WriteLogEntry(FormatString("The type tree of class '%s' has no root type; it is not stored.",
                      object.GetClassName())
                      .c_str(),
        0, "", 0, kLogModeError, 0);
    return false;
}
