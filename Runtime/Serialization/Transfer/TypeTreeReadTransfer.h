#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/CacheReadCursor.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cstring>

class TypeTreeReadTransfer;

// Reads a stored primitive of another type into the requested one; never fails.
using StoredValueConverter = bool (*)(void* destination, TypeTreeReadTransfer& transfer);

// Reads an object through the type tree its data was stored with: every field is looked up by
// name (or a registered former name) in the stored tree, read where the stored tree puts it and
// converted when stored as another basic type. Fields the data lacks keep their values; stored
// fields the class no longer has are stepped over.
class TypeTreeReadTransfer
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;

    TypeTreeReadTransfer(const TypeTreeIterator& storedRoot, CacheReaderBase& reader, size_t start, size_t size,
        TransferFlags flags, MemoryLabel label = kMemSerialization);
    // The stacks may point into the object itself.
    TypeTreeReadTransfer(const TypeTreeReadTransfer&) = delete;
    TypeTreeReadTransfer& operator=(const TypeTreeReadTransfer&) = delete;
    size_t End() { return m_Cursor.End(); }
    // Steps over the whole object by the stored tree alone, reading only the array counts: the
    // bytes the tree says the object takes, more than its size when the tree runs past its end.
    size_t MeasureStoredObject() { return size_t(StepOver(m_StoredRoot, m_Start) - m_Start); }

    TransferFlags GetFlags() const { return m_Flags; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    CacheReadCursor& GetCursor() { return m_Cursor; }

    // 0 absent (no EndTransfer), 2 same type at a fixed size, 1 accepted, -1 another stored type
    // (the converter, possibly null, is handed out); EndTransfer after every non-zero result.
    int BeginTransfer(const char* name, const char* type, StoredValueConverter* converter, bool acceptAnyType);
    void EndTransfer();
    // Whether the field last begun was found and closed: BeginTransfer clears it, EndTransfer sets it.
    bool DidReadLastField() const { return m_DidClose; }
    bool BeginArrayTransfer(const char* name, const char* type, int32_t& count);
    void EndArrayTransfer();

    void SetVersion(int version) { m_Positions.back().version = version; }
    bool IsStoredVersion(int version) const { return StoredNode().m_Version == version; }
    bool IsStoredVersionAtMost(int version) const { return StoredNode().m_Version <= version; }
    bool IsCurrentVersion() const { return StoredNode().m_Version == m_Positions.back().version; }
    void Align() { }

    // The current stored field's value in its stored width, swapped for big-endian data.
    template<class T> T ReadStoredValue()
    {
        if constexpr (std::is_same_v<T, bool>)
            return m_Cursor.ReadAt<uint8_t>(size_t(m_Positions.back().position)) != 0;
        else
        {
            T value = m_Cursor.ReadAt<T>(size_t(m_Positions.back().position));
            if (m_Flags & kTransferSwapEndian)
                SwapEndianBytes(value);
            return value;
        }
    }

    template<class T> void Transfer(T& data, const char* name, TransferMetaFlags /*meta*/ = 0)
    {
        if constexpr (kIsBasicTransferType<T>)
        {
            StoredValueConverter converter = nullptr;
            const int found = BeginTransfer(name, BasicTypeName<T>(), &converter, false);
            if (found == kNotFound)
                return;
            if (found > 0)
                data = ReadStoredValue<T>();
            else if (converter != nullptr)
                converter(&data, *this);
            EndTransfer();
        }
        else if constexpr (IsCoreStringType<T>::value)
        {
            StoredValueConverter converter = nullptr;
            const int found = BeginTransfer(name, CommonString::kString, &converter, false);
            if (found == kNotFound)
                return;
            if (found > 0)
                TransferStringData(data);
            else if (converter != nullptr)
                converter(&data, *this);
            EndTransfer();
        }
        else if constexpr (IsDynamicArrayType<T>::value)
        {
            if (BeginTransfer(name, CommonString::kVector, nullptr, true) == kNotFound)
                return;
            int32_t count = int32_t(data.size());
            if (BeginArrayTransfer("Array", "Array", count))
            {
                data.resize_initialized(size_t(count));
                for (auto& element : data)
                    Transfer(element, "data");
                EndArrayTransfer();
            }
            EndTransfer();
        }
        else if constexpr (IsMapType<T>::value)
        {
            if (BeginTransfer(name, CommonString::kMap, nullptr, true) == kNotFound)
                return;
            int32_t count = int32_t(data.size());
            if (BeginArrayTransfer("Array", "Array", count))
            {
                data.clear();
                for (int32_t i = 0; i < count; ++i)
                {
                    typename IsMapType<T>::Element element {};
                    Transfer(element, "data");
                    data.emplace_hint(data.end(), std::move(element));
                }
                EndArrayTransfer();
            }
            EndTransfer();
        }
        else if constexpr (IsPairType<T>::value)
        {
            if (BeginTransfer(name, CommonString::kPair, nullptr, true) == kNotFound)
                return;
            Transfer(data.first, "first");
            Transfer(data.second, "second");
            EndTransfer();
        }
        else if constexpr (IsPPtrType<T>::value)
        {
            if (BeginTransfer(name, TypeNameOf<T>(), nullptr, true) == kNotFound)
                return;
            FileLocalObjectID identifier;
            Transfer(identifier.fileID, "m_FileID");
            Transfer(identifier.pathID, "m_PathID");
            InstanceID instanceID = identifier.fileID;
            if (m_Flags & kTransferPersistentReferences)
                FileLocalObjectIDToInstanceID(identifier, instanceID);
            data.SetInstanceID(instanceID);
            EndTransfer();
        }
        else
        {
            if (BeginTransfer(name, T::GetTypeString(), nullptr, true) == kNotFound)
                return;
            data.Transfer(*this);
            EndTransfer();
        }
    }

    template<MemoryLabel L> void TransferStringData(BasicCoreString<L>& data)
    {
        int32_t count = int32_t(data.size());
        if (!BeginArrayTransfer("Array", "Array", count))
            return;
        data.resize(size_t(count));
        ReadCharacters(data.data(), size_t(count));
        EndArrayTransfer();
    }

    void TransferTypelessSize(int32_t& count, const char* name, TransferMetaFlags meta = 0);
    void TransferTypelessBytes(int32_t count, void* data);

    // Former field names, keyed by the type that holds the field and its new name. The names are
    // kept as given: callers pass string constants.
    static void RegisterFieldRename(const char* typeName, const char* oldName, const char* newName);
    static void RegisterFieldRenameWithDerived(const char* className, const char* oldName, const char* newName);
    static void ClearFieldRenames();

    static void AddTypeConversion(const char* storedType, const char* expectedType, StoredValueConverter converter);
    static StoredValueConverter FindTypeConversion(const char* storedType, const char* expectedType);
    static void ClearTypeConversions();
    static void RegisterBasicTypeConversions();

private:
    struct PositionEntry
    {
        TypeTreeIterator node;
        const char* type;
        int64_t position;
        int version;
        int64_t scanPosition;
        TypeTreeIterator scanNode;
    };
    struct ArrayEntry
    {
        int32_t index;
        int64_t cachedPosition;
        int32_t cachedIndex;
    };

    const TypeTreeNode& StoredNode() const { return m_Positions.back().node.Node(); }
    int64_t StepOver(const TypeTreeIterator& node, int64_t position);
    int32_t ReadCountAt(int64_t position);
    bool IsPastEnd(int64_t position) const { return position > m_End; }
    void ReadCharacters(char* destination, size_t count);

    TransferFlags m_Flags;
    void* m_UserData = nullptr;
    MemoryLabel m_MemoryLabel;
    CacheReadCursor m_Cursor;
    int64_t m_Start;
    int64_t m_End;
    TypeTreeIterator m_StoredRoot;
    dynamic_array<PositionEntry> m_Positions;
    dynamic_array<ArrayEntry> m_Arrays;
    // One reader per object read: the stacks start in place and allocate only past these depths.
    static constexpr size_t kInlineFieldDepth = 16;
    static constexpr size_t kInlineArrayDepth = 8;
    PositionEntry m_PositionStorage[kInlineFieldDepth];
    ArrayEntry m_ArrayStorage[kInlineArrayDepth];
    int64_t m_TypelessPosition = 0;
    bool m_DidClose = false;
};
