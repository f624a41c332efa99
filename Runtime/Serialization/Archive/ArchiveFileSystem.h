#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Serialization/Files/FileObjectHandler.h"

#include <sparsehash/dense_hash_map>

#include <map>
#include <string_view>

class ArchiveStorageReader;
class FileSystem;
struct ArchiveNode;

// Makes the nodes of archives readable as ordinary paths under a mount path. Read-only: every
// change answers false. A node's key is its reader's mount point followed by the node's path;
// a path is looked up by dropping the mount path (when it starts with it) and one "/".
//
// Threads and locks: m_Mutex guards the three tables. A mounted reader is never freed while the
// handler lives, so a node found under the mutex stays valid after it is released; reading an
// open node goes through the reader's own locks.
class ArchiveFileSystem : public FileObjectHandler
{
public:
    explicit ArchiveFileSystem(const char* mountPath);
    ~ArchiveFileSystem() override;

    // Opens an archive file and lists its nodes under `prefix`; false when it cannot be opened
    // or parsed, or the path is already mounted. The handler keeps the reader.
    bool MountArchive(const char* archivePath, const char* prefix);
    // A reader that someone else owns; it must stay alive until RemoveArchive.
    bool AddArchive(ArchiveStorageReader* reader);
    bool RemoveArchive(ArchiveStorageReader* reader);
    bool HasArchives();

    bool Open(FileEntry& entry, int mode, uint32_t option) override;
    bool Close(FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(const FileEntry& entry) override;

    bool Handles(const char* path) const override;
    CoreString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileEntry& entry) override;
    void Release(FileEntry& entry) override;
    const char* Name() const override { return "Archive"; }
    bool GetParentDirectory(const char* path, CoreString& parent) override;
    const char* LastPathComponent(const char* path) override;
    bool IsDirectory(const FileEntry& entry) override;
    bool ReservedQueryA(const FileEntry& entry) override;
    bool IsSymLink(const FileEntry& entry) override;
    FileModificationTime GetModificationTime(const FileEntry& entry) override;
    bool IsLocked(const FileEntry& entry) override;
    bool ReservedQueryB(const FileEntry& entry, uint32_t word) override;
    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileEntry& entry) override;
    bool ResolveLink(const FileEntry& entry, FileEntry& target) override;
    bool Lock(FileEntry& entry, int operation) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    FilePairQuery ReservedPairQuery(const FileEntry& entry) override;
    bool ExistsUnlessOption(const FileEntry& entry, uint32_t option) override;
    bool Enumerate(const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void* context,
        uint32_t filter) override;
    bool ReservedOperation(FileEntry& entry) override;
    bool Exists(const FileEntry& entry) override;

    const CoreString& GetMountPath() const { return m_MountPath; }

private:
    struct NodeRef
    {
        ArchiveStorageReader* reader;
        const ArchiveNode* node;
    };
    struct PathHash
    {
        size_t operator()(const CoreString& path) const;
    };
    using NodeMap = std::map<CoreString, NodeRef, std::less<>>;

    std::string_view KeyForPath(const char* path) const;
    // Under m_Mutex.
    bool FindNode(const char* path, NodeRef& found) const;
    void AddReaderLocked(ArchiveStorageReader* reader);

    CoreString m_MountPath;
    dynamic_array<ArchiveStorageReader*> m_Readers;
    google::dense_hash_map<CoreString, ArchiveStorageReader*, PathHash> m_ArchivesByPath;
    NodeMap m_Nodes;
    mutable Mutex m_Mutex;
};

// Lays "data.radir3d" over the data folder when it exists: a chain that asks the archive first
// and the device second becomes the root. Prints to the console when it cannot.
void MountDataArchive(FileSystem& fileSystem, const char* dataFolder, const char* archivePath);
