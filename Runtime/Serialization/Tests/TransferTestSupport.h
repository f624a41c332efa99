#pragma once

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Every log message while it lives. Messages may come from the read manager's and the loading
// thread while a test reads them, so the list is guarded and read as a copy.
class TransferLogCapture
{
public:
    TransferLogCapture()
    {
        std::lock_guard lock(Mutex());
        Storage().clear();
        GetGlobalCallbacks().logMessage.Register(&Hook);
    }
    ~TransferLogCapture() { GetGlobalCallbacks().logMessage.Unregister(&Hook); }
    static std::vector<std::string> Messages()
    {
        std::lock_guard lock(Mutex());
        return Storage();
    }
    static void Clear()
    {
        std::lock_guard lock(Mutex());
        Storage().clear();
    }
    static size_t Count()
    {
        std::lock_guard lock(Mutex());
        return Storage().size();
    }
    static bool Contains(const std::string& part)
    {
        std::lock_guard lock(Mutex());
        for (const std::string& message : Storage())
        {
            if (message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Storage()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Hook(const char* message, const char*, int, bool)
    {
        std::lock_guard lock(Mutex());
        Storage().push_back(message);
    }
};

// A byte image cut into blocks of a chosen size, readable through MemoryCacherReadBlocks.
class BlockImage
{
public:
    BlockImage(std::vector<uint8_t> bytes, size_t blockSize)
        : m_Bytes(std::move(bytes))
    {
        const size_t blocks = (m_Bytes.size() + blockSize - 1) / blockSize;
        m_Storage.resize(std::max<size_t>(blocks, 1) * blockSize, 0xCD);
        std::copy(m_Bytes.begin(), m_Bytes.end(), m_Storage.begin());
        for (size_t i = 0; i < std::max<size_t>(blocks, 1); ++i)
            m_Blocks.push_back(m_Storage.data() + i * blockSize);
        m_Reader = std::make_unique<MemoryCacherReadBlocks>(m_Blocks.data(), uint32_t(m_Bytes.size()), blockSize);
    }
    MemoryCacherReadBlocks& Reader() { return *m_Reader; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
    std::vector<uint8_t> m_Storage;
    std::vector<uint8_t*> m_Blocks;
    std::unique_ptr<MemoryCacherReadBlocks> m_Reader;
};

// Like BlockImage, but every block is an allocation of its own, the last cut to the stream's
// length: a read past a block's end is caught by the address sanitizer instead of finding the
// next block's bytes.
class SeparateBlockImage
{
public:
    SeparateBlockImage(const std::vector<uint8_t>& bytes, size_t blockSize)
    {
        for (size_t at = 0; at < bytes.size(); at += blockSize)
            m_Blocks.emplace_back(bytes.begin() + ptrdiff_t(at), bytes.begin() + ptrdiff_t(std::min(bytes.size(), at + blockSize)));
        for (std::vector<uint8_t>& block : m_Blocks)
            m_Pointers.push_back(block.data());
        m_Reader = std::make_unique<MemoryCacherReadBlocks>(m_Pointers.data(), uint32_t(bytes.size()), blockSize);
    }
    MemoryCacherReadBlocks& Reader() { return *m_Reader; }

private:
    std::vector<std::vector<uint8_t>> m_Blocks;
    std::vector<uint8_t*> m_Pointers;
    std::unique_ptr<MemoryCacherReadBlocks> m_Reader;
};

// The bytes StreamWriteTransfer produces for a value.
template<class T> std::vector<uint8_t> WriteBytes(T& value, TransferFlags flags = 0)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(flags);
    transfer.SetWriter(writer);
    value.Transfer(transfer);
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

template<class Kind, class T>
size_t ReadBytes(T& value, const std::vector<uint8_t>& bytes, TransferFlags flags = 0, size_t blockSize = 16)
{
    BlockImage image(bytes, blockSize);
    Kind transfer(flags);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    value.Transfer(transfer);
    return transfer.End();
}

template<class T> TypeTree BuildTree(T& value, TransferFlags flags = 0)
{
    TypeTree tree;
    TypeTreeBuildTransfer transfer(tree, flags, &value, int32_t(sizeof(T)));
    transfer.BeginTransfer("Base", T::GetTypeString(), &value, 0);
    value.Transfer(transfer);
    transfer.EndTransfer();
    return tree;
}

// Stores `source` (or the given bytes) with the source's own tree and reads it back into `target`
// through that tree.
template<class Target, class Source>
void ReadThroughTree(Target& target, Source& source, const std::vector<uint8_t>* bytes = nullptr,
    TransferFlags flags = 0, size_t blockSize = 16)
{
    const TypeTree tree = BuildTree(source);
    const std::vector<uint8_t> stored = bytes != nullptr ? *bytes : WriteBytes(source);
    BlockImage image(stored, blockSize);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, stored.size(), flags);
    ASSERT_NE(transfer.BeginTransfer("Base", Target::GetTypeString(), nullptr, true), kNotFound);
    target.Transfer(transfer);
    transfer.EndTransfer();
    transfer.End();
}
