#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/TypeTreeNode.h"

#include <cstdint>

class MetadataCursor;
class MetadataWriter;
class Object;
class TypeTreeIterator;

// The serialized layout of one class: nodes in depth-first order (children follow their parent in
// field order), the texts that are not common strings, and the byte offset of each field inside
// the native object (never stored in files).
class TypeTree
{
public:
    explicit TypeTree(MemoryLabel label = kMemTypeTree);

    // Back to a lone root.
    void Reset();
    TypeTreeIterator Root() const;
    // Appends a node after the last one, one level below the parent.
    TypeTreeIterator AddChild(const TypeTreeIterator& parent);
    void SetType(const TypeTreeIterator& node, const char* text);
    void SetName(const TypeTreeIterator& node, const char* text);
    void SetByteOffset(const TypeTreeIterator& node, int32_t offset);

    // A common string's table offset with bit 31 set, else the offset in the own string buffer
    // (appended once).
    uint32_t AssignTypeTreeString(const char* text);
    // Never null: an offset outside its table gives the empty text.
    const char* StringAt(uint32_t offset) const;

    // A stored tree of a metadata block: the blob form for format 10 and 12 on, else the recursive
    // form. False leaves the tree unusable; the caller discards it.
    bool Read(MetadataCursor& cursor, int formatVersion);
    bool ReadBlob(MetadataCursor& cursor);
    bool ReadRecursive(MetadataCursor& cursor, int formatVersion);
    // The same forms written, so that tools and tests can make the files the reader takes.
    void Write(MetadataWriter& writer, int formatVersion) const;

    dynamic_array<TypeTreeNode>& Nodes() { return m_Nodes; }
    const dynamic_array<TypeTreeNode>& Nodes() const { return m_Nodes; }
    const dynamic_array<char>& StringBuffer() const { return m_StringBuffer; }
    const dynamic_array<int32_t>& ByteOffsets() const { return m_ByteOffsets; }

private:
    // The own texts met so far in a recursive read, so that a stored tree of many distinct names
    // reads in linear time.
    struct StoredTextIndex;
    bool ReadRecursiveNode(MetadataCursor& cursor, int formatVersion, size_t node, int depth, StoredTextIndex& texts);
    uint32_t AssignStoredText(const char* text, StoredTextIndex& texts);
    bool IsWellFormed() const;
    void WriteBlob(MetadataWriter& writer) const;
    size_t WriteRecursiveNode(MetadataWriter& writer, int formatVersion, size_t node) const;

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<int32_t> m_ByteOffsets;
};

// A node of a tree by position; nodes are addressed by index so that a tree may grow under it.
// The end iterator has no tree.
class TypeTreeIterator
{
public:
    TypeTreeIterator() = default;
    TypeTreeIterator(const TypeTree* tree, size_t index)
        : m_Tree(tree)
        , m_Index(index)
    {
    }

    bool IsNull() const { return m_Tree == nullptr; }
    const TypeTree* Tree() const { return m_Tree; }
    size_t Index() const { return m_Index; }
    const TypeTreeNode& Node() const { return m_Tree->Nodes()[m_Index]; }
    const char* Name() const { return m_Tree->StringAt(Node().m_NameStrOffset); }
    const char* Type() const { return m_Tree->StringAt(Node().m_TypeStrOffset); }
    int32_t ByteOffset() const;

    TypeTreeIterator FirstChild() const;
    TypeTreeIterator NextSibling() const;
    TypeTreeIterator LastSibling() const;
    TypeTreeIterator Parent() const;

    friend bool operator==(const TypeTreeIterator&, const TypeTreeIterator&) = default;

private:
    const TypeTree* m_Tree = nullptr;
    size_t m_Index = 0;
};

// Equal layouts: per node byte size, version, name, type and the align flag (other meta flags are
// editor hints), with the same children in the same order.
bool TypeTreeEqual(const TypeTreeIterator& a, const TypeTreeIterator& b);
// A hash of what TypeTreeEqual compares: equal layouts hash alike wherever their texts live.
Hash128 HashTypeTree(const TypeTreeIterator& root);

// "m_Curve.Array.data": each component an exact child name of the node before; end when absent.
TypeTreeIterator FindChildByPath(const TypeTreeIterator& node, const char* path);

// The object's current layout, with the byte offsets of its fields inside the native object;
// false, with an error logged and the tree reset, when the object's transfer makes no root with a
// type name (a class that never transfers anything), so that no nameless tree is ever stored.
bool GenerateTypeTree(Object& object, TypeTree& tree, TransferFlags flags);
