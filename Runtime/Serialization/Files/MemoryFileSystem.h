#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Serialization/Files/FileObjectHandler.h"

#include <map>
#include <string_view>

class MemoryFile;
class MemoryFileData;

// A tree of files and directories held in memory under a prefix ("mem:/"). A path's key is the
// text after the first occurrence of the root anywhere in the path, without leading "/" and one
// trailing "/", in lower case: "mem:/Data/File.bin" and "mem:/data/file.bin/" are one node.
// The root directory has the empty key. A node opened for writing refuses further opens until it
// is closed; readers share the content with at most one writer.
//
// Threads and locks: m_Mutex guards the node map and every node's lock state; any number of
// threads may open, close and list at once. An open MemoryFile belongs to one thread.
class MemoryFileSystem : public FileObjectHandler
{
public:
    explicit MemoryFileSystem(const char* prefix);
    ~MemoryFileSystem() override;

    bool Open(FileEntry& entry, int mode, uint32_t option) override;
    bool Close(FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(const FileEntry& entry) override;

    bool Handles(const char* path) const override;
    CoreString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    const char* Name() const override { return "Memory"; }
    bool GetParentDirectory(const char* path, CoreString& parent) override;
    bool IsDirectory(const FileEntry& entry) override;
    FileModificationTime GetModificationTime(const FileEntry& entry) override;
    bool IsLocked(const FileEntry& entry) override;
    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileEntry& entry) override;
    bool ResolveLink(const FileEntry& entry, FileEntry& target) override;
    bool Lock(FileEntry& entry, int operation) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    bool ExistsUnlessOption(const FileEntry& entry, uint32_t option) override;
    bool Enumerate(const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void* context,
        uint32_t filter) override;
    bool ReservedOperation(FileEntry& entry) override;
    bool Exists(const FileEntry& entry) override;

    // The key of a path, as described above.
    CoreString KeyForPath(const char* path) const;

private:
    struct Node
    {
        MemoryFileData* data; // one reference; null for a directory
        FileModificationTime modificationTime;
        uint32_t lockState; // kFileUnlock, kFileLockShared (read), kFileLockExclusive (write)
    };
    using NodeMap = std::map<CoreString, Node*, std::less<>>;

    Node* FindNode(std::string_view key) const;
    NodeMap::iterator FirstChild(std::string_view key);
    Node* CreateNode(const CoreString& key, bool isDirectory);
    void DestroyNode(NodeMap::iterator node);
    static MemoryFile* MemoryFileOf(const FileEntry& entry);

    NodeMap m_Nodes;
    mutable Mutex m_Mutex;
    CoreString m_Root; // the prefix without its trailing "/"
};
