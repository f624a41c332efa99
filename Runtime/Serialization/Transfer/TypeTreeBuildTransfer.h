#pragma once

#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/TypeTree.h"

// Runs a class's transfer function without touching data and records one type-tree node per
// field: names, types, byte sizes, versions, meta flags, numbering and byte offsets.
class TypeTreeBuildTransfer
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;

    // Fields whose address lies in [objectBase, objectBase + objectSize) get byte offsets.
    TypeTreeBuildTransfer(
        TypeTree& tree, TransferFlags flags, const void* objectBase = nullptr, int32_t objectSize = 0);
    // The script instance of a script object; its offsets are tagged with bit 31.
    void SetSecondRange(const void* base, int32_t size);

    TransferFlags GetFlags() const { return m_Flags; }
    TypeTree& GetTypeTree() { return m_Tree; }

    void BeginTransfer(const char* name, const char* type, const void* address, TransferMetaFlags meta);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* type, const void* countAddress, TransferMetaFlags meta);
    void EndArrayTransfer();
    void SetVersion(int version);
    void Align();
    // The size of the node just opened.
    void SetByteSize(int32_t size);

    template<class T> void Transfer(T& data, const char* name, TransferMetaFlags meta = 0)
    {
        if constexpr (kIsBasicTransferType<T>)
        {
            BeginTransfer(name, BasicTypeName<T>(), &data, meta);
            SetByteSize(int32_t(sizeof(T)));
            EndTransfer();
        }
        else if constexpr (IsCoreStringType<T>::value)
        {
            BeginTransfer(name, CommonString::kString, &data, meta);
            BeginArrayTransfer("Array", "Array", nullptr, kMetaHideInEditor);
            char character = 0;
            Transfer(character, "data");
            EndArrayTransfer();
            Align();
            EndTransfer();
        }
        else if constexpr (IsDynamicArrayType<T>::value)
        {
            using Element = std::remove_cv_t<std::remove_reference_t<decltype(data[0])>>;
            BeginTransfer(name, CommonString::kVector, &data, meta);
            BeginArrayTransfer("Array", "Array", nullptr, 0);
            Element element {};
            Transfer(element, "data");
            // Every string is followed by an alignment, also inside a vector.
            if constexpr (IsCoreStringType<Element>::value)
                Align();
            EndArrayTransfer();
            EndTransfer();
        }
        else if constexpr (IsMapType<T>::value)
        {
            BeginTransfer(name, CommonString::kMap, &data, meta);
            BeginArrayTransfer("Array", "Array", nullptr, 0);
            typename IsMapType<T>::Element element {};
            Transfer(element, "data");
            EndArrayTransfer();
            EndTransfer();
        }
        else if constexpr (IsPairType<T>::value)
        {
            BeginTransfer(name, CommonString::kPair, &data, meta);
            Transfer(data.first, "first");
            Transfer(data.second, "second");
            EndTransfer();
        }
        else if constexpr (IsPPtrType<T>::value)
        {
            BeginTransfer(name, TypeNameOf<T>(), &data, meta);
            int32_t fileID = 0;
            int64_t pathID = 0;
            Transfer(fileID, "m_FileID", kMetaHideInEditor);
            Transfer(pathID, "m_PathID", kMetaHideInEditor);
            EndTransfer();
        }
        else
        {
            BeginTransfer(name, T::GetTypeString(), &data, meta);
            data.Transfer(*this);
            EndTransfer();
        }
    }

    void TransferTypelessSize(int32_t& count, const char* name, TransferMetaFlags meta = 0);
    void TransferTypelessBytes(int32_t, const void*) { }

private:
    TypeTreeNode& Current() { return m_Tree.Nodes()[m_Current.Index()]; }

    TransferFlags m_Flags;
    TypeTree& m_Tree;
    TypeTreeIterator m_Current;
    int32_t m_NextIndex = 0;
    const uint8_t* m_ObjectBase;
    int32_t m_ObjectSize;
    const uint8_t* m_SecondBase = nullptr;
    int32_t m_SecondSize = 0;
    bool m_InTypeless = false;
};
