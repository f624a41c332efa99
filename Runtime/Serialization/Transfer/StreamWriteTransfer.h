#pragma once

#include "Runtime/Serialization/Transfer/CacheWriteCursor.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Writes the fields of an object to a stream in native (little-endian) order: exactly the leaves
// of its type tree, array counts and alignment padding.
class StreamWriteTransfer
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;

    explicit StreamWriteTransfer(TransferFlags flags, int32_t buildTarget = -2)
        : m_Flags(flags)
        , m_BuildTarget(buildTarget)
    {
    }

    void SetWriter(CacheWriterBase& writer) { m_Cursor.Init(writer); }
    bool Complete() { return m_Cursor.Complete(); }
    CacheWriteCursor& GetCursor() { return m_Cursor; }

    TransferFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }

    void SetVersion(int) { }
    void Align() { m_Cursor.Align(); }

    template<class T> void Transfer(T& data, const char* /*name*/, TransferMetaFlags /*meta*/ = 0)
    {
        if constexpr (std::is_same_v<T, bool>)
            m_Cursor.Write(uint8_t(data ? 1 : 0));
        else if constexpr (kIsBasicTransferType<T>)
            m_Cursor.Write(data);
        else if constexpr (IsCoreStringType<T>::value)
        {
            m_Cursor.Write(int32_t(data.size()));
            m_Cursor.WriteBulk(data.data(), data.size());
            m_Cursor.Align();
        }
        else if constexpr (IsDynamicArrayType<T>::value)
        {
            using Element = std::remove_cv_t<std::remove_reference_t<decltype(data[0])>>;
            m_Cursor.Write(int32_t(data.size()));
            if constexpr (kIsBulkTransferType<Element>)
                m_Cursor.WriteBulk(data.data(), data.size() * sizeof(Element));
            else
            {
                for (auto& element : data)
                    Transfer(element, "data");
            }
        }
        else if constexpr (IsMapType<T>::value)
        {
            m_Cursor.Write(int32_t(data.size()));
            for (auto& element : data)
            {
                using Key = std::remove_const_t<std::remove_reference_t<decltype(element.first)>>;
                Transfer(const_cast<Key&>(element.first), "first");
                Transfer(element.second, "second");
            }
        }
        else if constexpr (IsPairType<T>::value)
        {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        }
        else if constexpr (IsPPtrType<T>::value)
        {
            FileLocalObjectID identifier {data.GetInstanceID(), 0};
            if (m_Flags & kTransferPersistentReferences)
                InstanceIDToFileLocalObjectID(data.GetInstanceID(), identifier);
            m_Cursor.Write(identifier.fileID);
            m_Cursor.Write(identifier.pathID);
        }
        else
            data.Transfer(*this);
    }

    void TransferTypelessSize(int32_t& count, const char* /*name*/, TransferMetaFlags /*meta*/ = 0)
    {
        m_Cursor.Write(count);
    }
    void TransferTypelessBytes(int32_t count, const void* data)
    {
        m_Cursor.WriteBulk(data, size_t(count));
        m_Cursor.Align();
    }

private:
    TransferFlags m_Flags;
    void* m_UserData = nullptr;
    CacheWriteCursor m_Cursor;
    int32_t m_BuildTarget;
    [[maybe_unused]] int32_t m_Reserved = 0;
};
