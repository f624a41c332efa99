#pragma once

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The native-endian 32-bit word at a byte offset of a written image.
inline int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// Bytes cut into blocks of a chosen size, readable as a stored object.
class SettingsImage
{
public:
    SettingsImage(std::vector<uint8_t> bytes, size_t blockSize = 16);
    MemoryCacherReadBlocks& Reader() { return *m_Reader; }
    size_t Size() const { return m_Size; }

private:
    size_t m_Size;
    std::vector<uint8_t> m_Storage;
    std::vector<uint8_t*> m_Blocks;
    std::unique_ptr<MemoryCacherReadBlocks> m_Reader;
};

// A plain value's stream, in native order.
template<class T> std::vector<uint8_t> StreamBytesOf(T& value)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    if constexpr (std::is_base_of_v<Object, T>)
        value.RunTransfer(transfer);
    else
        value.Transfer(transfer);
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// The type tree of an object, or of a plain value that stands for an older stored layout.
template<class T> TypeTree TypeTreeOf(T& value)
{
    TypeTree tree;
    TypeTreeBuildTransfer transfer(tree, 0, &value, int32_t(sizeof(T)));
    if constexpr (std::is_base_of_v<Object, T>)
        value.RunTransfer(transfer);
    else
    {
        transfer.BeginTransfer("Base", T::GetTypeString(), &value, 0);
        value.Transfer(transfer);
        transfer.EndTransfer();
    }
    return tree;
}

// Reads the bytes into the object with a streamed reader; answers the bytes consumed.
template<class Kind> size_t StreamIntoObject(Object& object, const std::vector<uint8_t>& bytes)
{
    SettingsImage image(bytes);
    Kind transfer(0);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    object.RunTransfer(transfer);
    return transfer.End();
}

// Reads a value stored with another layout into the object through the stored tree.
template<class Stored> void ReadThroughTypeTree(Object& object, Stored& stored)
{
    const TypeTree tree = TypeTreeOf(stored);
    const std::vector<uint8_t> bytes = StreamBytesOf(stored);
    SettingsImage image(bytes);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    object.RunTransfer(transfer);
}

// A settings manager created through the class registry and destroyed at scope end.
template<class T> struct ScopedManager
{
    T* object = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ~ScopedManager() { DestroyObjectNow(object); }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
};

// Damaged copies of a valid stream: every prefix, and each 4-byte word in turn set to -1 and to a
// huge count. Each is read, by the streamed reader and through the class's own type tree, into
// a fresh manager that then runs its consistency check and its after-load hook before `check`
// looks at it; nothing may crash or read outside the bytes.
template<class T, class Check> void ReadDamagedStreams(const std::vector<uint8_t>& bytes, Check check)
{
    ScopedManager<T> layout;
    const TypeTree tree = TypeTreeOf(*layout);
    const auto readOne = [&](const std::vector<uint8_t>& damaged)
    {
        for (bool throughTree : {false, true})
        {
            ScopedManager<T> manager;
            if (throughTree)
            {
                SettingsImage image(damaged);
                TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, damaged.size(), 0);
                manager->RunTransfer(transfer);
            }
            else
                StreamIntoObject<StreamReadTransfer>(*manager, damaged);
            manager->CheckConsistency();
            manager->OnAfterLoad(kAwakeFromFileLoad);
            check(*manager);
        }
    };
    // The readers report each damaged file on the console; those reports are expected here.
    testing::internal::CaptureStdout();
    for (size_t length = 0; length < bytes.size(); ++length)
        readOne(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
    {
        for (uint32_t word : {0xFFFFFFFFu, 0x7FFFFFF0u})
        {
            std::vector<uint8_t> damaged = bytes;
            std::memcpy(damaged.data() + at, &word, sizeof(word));
            readOne(damaged);
        }
    }
    testing::internal::GetCapturedStdout();
}

// Every log message written while it lives.
class SettingsLogCapture
{
public:
    SettingsLogCapture();
    ~SettingsLogCapture();
    static std::vector<std::string>& Messages();
};
