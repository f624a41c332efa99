#pragma once

#include "Runtime/Serialization/Archive/ArchiveReadFile.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/MemoryFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// One input of the archive fuzz target, shared by the libFuzzer entry (Fuzz/) and the mutation
// and regression tests: the bytes are an archive in memory, opened, its stream read (up to a
// budget that keeps huge claimed sizes quick) and every node read from the middle. True when the
// archive opened.
inline bool RunArchiveInput(const uint8_t* data, size_t size)
{
    constexpr uint64_t kReadBudget = 4u << 20;
    FileEntry entry = CreateMemoryFileEntry(kMemTempAlloc, kFileOpenRead, const_cast<uint8_t*>(data), size, false);
    ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
    const bool opened = reader->Initialize(entry, 0) == 0;
    if (opened)
    {
        std::vector<uint8_t> buffer(65536);
        uint64_t budget = kReadBudget;
        for (uint64_t position = 0; position < reader->GetUncompressedSize() && budget > 0;
             position += buffer.size(), budget -= std::min<uint64_t>(budget, buffer.size()))
        {
            uint64_t read = 0;
            if (!reader->Read(position, buffer.size(), buffer.data(), read))
                break;
        }
        for (const ArchiveNode& node : reader->GetNodes())
        {
            ArchiveReadFile file(reader, &node);
            uint64_t read = 0;
            file.ReadAt(node.size / 2, buffer.size(), buffer.data(), read);
            file.Seek(1, kFileSeekEnd);
        }
        reader->Close();
    }
    reader->Release(kMemFile);
    return opened;
}
