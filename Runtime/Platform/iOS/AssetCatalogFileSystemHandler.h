#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Serialization/Files/FileSystemHandler.h"

// A read-only file system over the application's named data assets: a path that begins with the
// prefix ("res:") names an asset; the prefix followed by "/" and a name and the prefix followed
// directly by the name are the same asset. Opening reads the asset's bytes whole. Every write,
// delete, rename, directory or attribute operation fails with kFileErrorNotSupported. Each open
// entry has its own position; no lock of its own.
class AssetCatalogFileSystemHandler : public FileSystemHandler
{
public:
    explicit AssetCatalogFileSystemHandler(const char* prefix);

    bool Handles(const char* path) const override;
    CoreString ToAbsolutePath(const char* path) override;
    const char* Name() const override { return "AssetCatalog"; }
    bool Exists(const FileEntry& entry) override;

    bool Open(FileEntry& entry, int mode, uint32_t option) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    // Origin 1 from the start, 2 from the position, 3 back from the end; any other rewinds. A
    // position beyond the end fails and keeps the old one.
    bool Seek(FileEntry& entry, int64_t offset, int origin) override;
    uint64_t Position(const FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(const FileEntry& entry) override;

    // The asset name a path gives: the path after what it shares with the prefix, then after any
    // '/' characters.
    CoreString AssetName(const char* path) const;

private:
    CoreString m_Prefix;
};

// The handler the engine start-up mounts for "res:"; null before the mount and after shutdown.
void MountAssetCatalogFileSystem();
void UnmountAssetCatalogFileSystem();
