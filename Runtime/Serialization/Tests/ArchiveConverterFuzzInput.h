#pragma once

#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <cstddef>
#include <cstdint>

// One input of the chunk-fed converter's fuzz target, shared by the libFuzzer entry (Fuzz/) and
// the tests: the first byte picks the piece sizes, the rest is an incoming archive stream fed
// inline, its output written to the memory file system (mounted here). Needs the file system.
// True when the conversion finished.
inline bool RunArchiveConverterInput(const uint8_t* data, size_t size)
{
    class Listener : public IArchiveStorageConverterListener
    {
    public:
        bool OnHeaderParsed(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
        {
            return converter.OpenOutput("mem:/converter-fuzz", compression, 131072);
        }
        bool OnDirectoryParsed(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }
        uint32_t compression = 2;
    };
    if (size == 0 || GetFileSystem() == nullptr || GetFileSystem()->GetMemoryFileSystem() == nullptr)
        return false;
    const uint8_t mode = data[0];
    Listener listener;
    listener.compression = (mode & 0x80) != 0 ? 0 : 2;
    const size_t pieceSize = 1 + (size_t(mode & 0x7F) * 977) % 70000;
    bool finished = false;
    {
        ArchiveStorageConverter converter(&listener, false);
        int result = 0;
        for (size_t at = 1; at < size && result >= 0; at += pieceSize)
            result = converter.Feed(data + at, at + pieceSize <= size ? pieceSize : size - at);
        uint32_t crc = 0;
        finished = result >= 0 && converter.Finish(crc);
    }
    DeletePathRecursive("mem:/converter-fuzz");
    return finished;
}
