#pragma once

#include "Runtime/Serialization/Transfer/CacheReadCursor.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// What the native and the byte-swapped streamed readers share. Derived is the kind that class
// transfer functions are instantiated with.
template<class Derived, bool kSwap> class StreamReadTransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kSwapsBytes = kSwap;

    StreamReadTransferBase(TransferFlags flags, MemoryLabel label)
        : m_Flags(flags)
        , m_MemoryLabel(label)
    {
    }

    void SetReader(CacheReaderBase& reader, size_t position, size_t size) { m_Cursor.Init(reader, position, size); }
    size_t End() { return m_Cursor.End(); }
    CacheReadCursor& GetCursor() { return m_Cursor; }

    TransferFlags GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }

    void SetVersion(int) { }
    void Align() { m_Cursor.Align(); }

    template<class T> void ReadValue(T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            value = m_Cursor.ReadUInt8() != 0;
        else
        {
            m_Cursor.Read(value);
            if constexpr (kSwap)
                SwapEndianBytes(value);
        }
    }

    void ReadBytes(void* destination, size_t size) { m_Cursor.ReadBulk(destination, size); }

    template<class T> void Transfer(T& data, const char* /*name*/, TransferMetaFlags /*meta*/ = 0)
    {
        if constexpr (kIsBasicTransferType<T>)
            ReadValue(data);
        else if constexpr (IsCoreStringType<T>::value)
        {
            const int32_t length = ReadCount(1);
            // Taken before the string is sized: its bytes then need no second check after it.
            const uint8_t* bytes = m_Cursor.TakeInBlock(size_t(length));
            data.resize_uninitialized(size_t(length));
            if (bytes != nullptr)
                CacheReadCursor::CopySmallOrLarge(data.data(), bytes, size_t(length));
            else if constexpr (kSwap)
            {
                for (int32_t i = 0; i < length; ++i)
                    m_Cursor.Read(data.data()[i]);
            }
            else
                m_Cursor.ReadBulk(data.data(), size_t(length));
            m_Cursor.Align();
        }
        else if constexpr (IsDynamicArrayType<T>::value)
        {
            using Element = std::remove_cv_t<std::remove_reference_t<decltype(data[0])>>;
            const int32_t count = ReadCount(MinimumStreamedSize<Element>());
            if constexpr (kIsBulkTransferType<Element>)
            {
                // Stored exactly as in memory: one copy, then swapped in place when needed.
                const size_t size = size_t(count) * sizeof(Element);
                const uint8_t* bytes = m_Cursor.TakeInBlock(size);
                data.resize_uninitialized(size_t(count));
                if (bytes != nullptr)
                    CacheReadCursor::CopySmallOrLarge(data.data(), bytes, size);
                else
                    m_Cursor.ReadBulk(data.data(), size);
                if constexpr (kSwap)
                {
                    for (auto& element : data)
                        SwapEndianBytes(element);
                }
            }
            else
            {
                data.resize_initialized(size_t(count));
                for (auto& element : data)
                    Transfer(element, "data");
            }
        }
        else if constexpr (IsMapType<T>::value)
        {
            using Element = typename IsMapType<T>::Element;
            const int32_t count = ReadCount(MinimumStreamedSize<Element>());
            data.clear();
            for (int32_t i = 0; i < count; ++i)
            {
                Element element {};
                Transfer(element, "data");
                // Stored in key order, so each pair goes at the end without a search.
                data.emplace_hint(data.end(), std::move(element));
            }
        }
        else if constexpr (IsPairType<T>::value)
        {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        }
        else if constexpr (IsPPtrType<T>::value)
        {
            FileLocalObjectID identifier;
            if (const uint8_t* bytes = m_Cursor.TakeInBlock(12))
            {
                // Both halves in one check: each would have taken the fast path.
                std::memcpy(&identifier.fileID, bytes, 4);
                std::memcpy(&identifier.pathID, bytes + 4, 8);
                if constexpr (kSwap)
                {
                    SwapEndianBytes(identifier.fileID);
                    SwapEndianBytes(identifier.pathID);
                }
            }
            else
            {
                ReadValue(identifier.fileID);
                ReadValue(identifier.pathID);
            }
            InstanceID instanceID = identifier.fileID;
            if (m_Flags & kTransferPersistentReferences)
                FileLocalObjectIDToInstanceID(identifier, instanceID);
            data.SetInstanceID(instanceID);
        }
        else
            data.Transfer(static_cast<Derived&>(*this));
    }

    void TransferTypelessSize(int32_t& count, const char* /*name*/, TransferMetaFlags /*meta*/ = 0)
    {
        count = ReadCount(1);
    }
    // A null destination skips the bytes.
    void TransferTypelessBytes(int32_t count, void* data)
    {
        if (data != nullptr)
            m_Cursor.ReadBulk(data, size_t(count));
        else
            m_Cursor.Skip(size_t(count));
        m_Cursor.Align();
    }

    // A stored count sizes a buffer only after it is known to fit what is left of the object; a
    // negative or oversized one reports the file corrupted and reads as 0.
    int32_t ReadCount(size_t elementSize)
    {
        int32_t count = 0;
        ReadValue(count);
        // Elements that fit before the cut block end fit in the range: no position needed.
        if (count >= 0 && size_t(count) * elementSize <= m_Cursor.GetBytesLeftInBlock())
            return count;
        if (count < 0 || (elementSize != 0 && size_t(count) > m_Cursor.GetBytesLeft() / elementSize))
        {
            const size_t position = m_Cursor.GetPosition();
            m_Cursor.CheckBounds(position, count < 0 ? ~size_t(0) - position : size_t(count) * elementSize);
            return 0;
        }
        return count;
    }

protected:
    TransferFlags m_Flags;
    void* m_UserData = nullptr;
    MemoryLabel m_MemoryLabel;
    CacheReadCursor m_Cursor;
};
