#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Serialization/Files/FileSystemHandler.h"

class ArchiveFileSystem;
class ArchiveStorageReader;

// Serves "archive:/" while at least one asset-bundle archive is loaded: it mounts itself in the
// front with the first archive, hands every entry under the root to its archive file system,
// and unmounts after the last archive is removed. It does no file work itself.
//
// Threads: mounting and unmounting happen on the thread that loads and unloads bundles; the
// archive file system guards its own tables.
class AssetBundleFileSystem : public FileSystemHandler
{
public:
    explicit AssetBundleFileSystem(const char* root);
    ~AssetBundleFileSystem() override;

    bool MountArchive(ArchiveStorageReader* reader);
    void UnmountArchive(ArchiveStorageReader* reader);
    bool IsMounted() const { return m_Mounted; }

    bool Open(FileEntry& entry, int mode, uint32_t option) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(
        FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, int origin) override;
    uint64_t Position(const FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(const FileEntry& entry) override;

    bool Handles(const char* path) const override;
    CoreString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileEntry& entry) override;
    void Release(FileEntry& entry) override;
    const char* Name() const override { return "ArchiveRedirect"; }
    bool IsDirectory(const FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool Lock(FileEntry& entry, int operation) override;
    bool Enumerate(const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void* context,
        uint32_t filter) override;
    bool Exists(const FileEntry& entry) override;

private:
    void UnmountWhenIdle();

    ArchiveFileSystem* m_Archives; // created with the first archive
    CoreString m_Root;
    bool m_Mounted;
};

// The one redirect file system for "archive:/", created on first use and deleted at shut-down.
AssetBundleFileSystem* GetAssetBundleFileSystem();
