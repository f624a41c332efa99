/*
 * Serves files out of mounted archives through the file system's handler interface, for reading
 * only. Mounting a reader enters its nodes into one ordered index under prefix plus node path;
 * lookups strip the mount path from the request and search that index. Open turns the found node
 * into an ArchiveReadFile kept in the FileEntry, which Size uses and Close destroys. One mutex
 * guards the index and the reader lists. Index entries point into the readers' node lists, so a
 * reader must outlive its entries.
 */
#include "Runtime/Serialization/Archive/ArchiveFileSystem.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Archive/ArchiveReadFile.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"

#include <algorithm>
#include <functional>

namespace
{
// Null when the entry has no open file. The cast holds only for entries whose data was set by Open
// in this class.
ArchiveReadFile* ArchiveFileOf(const FileEntry& entry)
{
    return static_cast<ArchiveReadFile*>(entry.GetOpenFileData());
}
} // namespace

size_t ArchiveFileSystem::PathHash::operator()(const CoreString& path) const
{
    return std::hash<std::string_view>()(std::string_view(path.data(), path.size()));
}

ArchiveFileSystem::ArchiveFileSystem(const char* mountPath)
    : m_MountPath(mountPath)
    , m_Readers(kMemFile)
{
    // Stored without the trailing slash, because KeyForPath strips the mount path and then one
    // slash: with "base/" stored as "base", "base/a" becomes "a".
    if (!m_MountPath.empty() && m_MountPath.back() == '/')
        m_MountPath.pop_back();
    // Neither key can name an archive.
    static const CoreString kEmptyKey("", 0);
    // The hash map reserves these two keys as markers for unused and erased slots, and both must
    // be set before the first insert or erase.
    static const CoreString kDeletedKey("<>", 2);
    m_ArchivesByPath.set_empty_key(kEmptyKey);
    m_ArchivesByPath.set_deleted_key(kDeletedKey);
}

// Releases the readers that MountArchive created. Readers passed to AddArchive are not in this map
// and stay with their owner.
ArchiveFileSystem::~ArchiveFileSystem()
{
    for (auto& mounted : m_ArchivesByPath)
        mounted.second->Release(kMemFile);
}

// Turns a request into an index key: with mount path "base", both "base/a/b" and "a/b" give "a/b".
// The result is a view into path and must not outlive it.
std::string_view ArchiveFileSystem::KeyForPath(const char* path) const
{
    std::string_view key(path);
    std::string_view mount(m_MountPath.data(), m_MountPath.size());
    if (!mount.empty() && key.substr(0, mount.size()) == mount)
        key.remove_prefix(mount.size());
    if (!key.empty() && key.front() == '/')
        key.remove_prefix(1);
    return key;
}

// Takes no lock, so the caller must hold m_Mutex. On a miss, found is left as it was.
bool ArchiveFileSystem::FindNode(const char* path, NodeRef& found) const
{
    auto node = m_Nodes.find(KeyForPath(path));
    if (node == m_Nodes.end())
        return false;
    found = node->second;
    return true;
}

// The caller must hold m_Mutex and have set the reader's mount point. Prefix and node path are
// joined without a separator, so a folder prefix must bring its own slash: "x/" and "a" give
// "x/a".
void ArchiveFileSystem::AddReaderLocked(ArchiveStorageReader* reader)
{
    m_Readers.push_back(reader);
    const CoreString& prefix = reader->GetMountPoint();
    for (const ArchiveNode& node : reader->GetNodes())
    {
        CoreString key = prefix;
        key += node.path;
        // The archive added last answers for a key that several archives share.
        m_Nodes[key] = NodeRef {reader, &node};
    }
}

bool ArchiveFileSystem::MountArchive(const char* archivePath, const char* prefix)
{
    ArchiveStorageReader* reader = NewFileObject<ArchiveStorageReader>(kMemFile);
    // Zero means success. The archive is read before the lock is taken, so other lookups do not
    // wait for it.
    if (reader->Initialize(archivePath, 0) != 0)
    {
        reader->Release(kMemFile);
        return false;
    }
    // Has to precede AddReaderLocked, which builds the index keys from the mount point.
    reader->SetMountPoint(prefix != nullptr ? prefix : "");
    {
        Mutex::ScopedLock lock(m_Mutex);
        CoreString key(archivePath);
        // The reserved keys are tested before the insert, since the map cannot hold them. An
        // archive path that is already mounted fails the insert and is turned away before the
        // index is touched.
        if (key.empty() || key == "<>" || !m_ArchivesByPath.insert({key, reader}).second)
        {
            reader->Close();
            reader->Release(kMemFile);
            return false;
        }
        AddReaderLocked(reader);
    }
    // The archive file stays closed until a node is opened.
    reader->Close();
    return true;
}

// Indexes a reader that the caller keeps owning; its mount point must already be set.
bool ArchiveFileSystem::AddArchive(ArchiveStorageReader* reader)
{
    Mutex::ScopedLock lock(m_Mutex);
    AddReaderLocked(reader);
    return true;
}

bool ArchiveFileSystem::RemoveArchive(ArchiveStorageReader* reader)
{
    Mutex::ScopedLock lock(m_Mutex);
    auto listed = std::find(m_Readers.begin(), m_Readers.end(), reader);
    // A reader that is not listed counts as already removed.
    if (listed == m_Readers.end())
        return true;
    const CoreString& prefix = reader->GetMountPoint();
    for (const ArchiveNode& node : reader->GetNodes())
    {
        // Rebuilds the keys as AddReaderLocked made them, so the mount point must not change while
        // the reader is listed.
        CoreString key = prefix;
        key += node.path;
        m_Nodes.erase(key);
    }
    m_Readers.erase(listed);
    return true;
}

bool ArchiveFileSystem::HasArchives()
{
    Mutex::ScopedLock lock(m_Mutex);
    return !m_Readers.empty();
}

bool ArchiveFileSystem::Open(FileEntry& entry, int mode, uint32_t)
{
    if (mode != kFileOpenRead)
        return false;
    NodeRef found;
    {
        // The lock covers only the lookup; opening the archive file happens outside it.
        Mutex::ScopedLock lock(m_Mutex);
        if (!FindNode(entry.Path(), found))
            return false;
    }
    ArchiveReadFile* file = NewFileObject<ArchiveReadFile>(kMemFile, found.reader, found.node);
    if (!file->Open())
    {
        DeleteFileObject(file, kMemFile);
        entry.SetLastError(kFileErrorOther);
        return false;
    }
    // The entry is bound only after the open succeeded. From here it holds the file until Close
    // deletes it.
    entry.BindHandler(this);
    entry.SetOpenFileData(file);
    return true;
}

bool ArchiveFileSystem::Close(FileEntry& entry)
{
    ArchiveReadFile* file = ArchiveFileOf(entry);
    if (file == nullptr)
        return false;
    DeleteFileObject(file, kMemFile);
    // Clearing the pointer makes a second Close return false instead of deleting the file again.
    entry.SetOpenFileData(nullptr);
    entry.SetLastError(kFileErrorNone);
    return true;
}

bool ArchiveFileSystem::SetLength(FileEntry&, uint64_t)
{
    return false;
}

// An open file answers without the lock. Otherwise the index is asked, and 0 means either an empty
// node or no such node.
uint64_t ArchiveFileSystem::Size(const FileEntry& entry)
{
    if (ArchiveReadFile* file = ArchiveFileOf(entry))
        return file->Size();
    Mutex::ScopedLock lock(m_Mutex);
    NodeRef found;
    return FindNode(entry.Path(), found) ? found.node->size : 0;
}

bool ArchiveFileSystem::Handles(const char* path) const
{
    return strstr(path, m_MountPath.c_str()) != nullptr;
}

CoreString ArchiveFileSystem::ToAbsolutePath(const char* path)
{
    return AppendPathComponent(std::string_view(m_MountPath.data(), m_MountPath.size()), path);
}

bool ArchiveFileSystem::IsAbsolutePath(const char* path)
{
    return strncmp(path, m_MountPath.c_str(), m_MountPath.size()) == 0;
}

void ArchiveFileSystem::Attach(FileEntry& entry)
{
    entry.BindHandler(this);
}

void ArchiveFileSystem::Release(FileEntry&) { }

// The parent path is written in both cases; the result tells whether the index has a node for it.
bool ArchiveFileSystem::GetParentDirectory(const char* path, CoreString& parent)
{
    parent = RemoveLastPathComponent(path);
    Mutex::ScopedLock lock(m_Mutex);
    NodeRef found;
    return FindNode(parent.c_str(), found);
}

const char* ArchiveFileSystem::LastPathComponent(const char* path)
{
    return path;
}

bool ArchiveFileSystem::IsDirectory(const FileEntry& entry)
{
    Mutex::ScopedLock lock(m_Mutex);
    NodeRef found;
    return FindNode(entry.Path(), found) && (found.node->flags & kArchiveNodeDirectory) != 0;
}

// The fixed answers from here to ReservedOperation ignore the entry: archives cannot be changed
// through this handler, so the modifying calls report failure.
bool ArchiveFileSystem::ReservedQueryA(const FileEntry&)
{
    return false;
}
bool ArchiveFileSystem::IsSymLink(const FileEntry&)
{
    return false;
}
FileModificationTime ArchiveFileSystem::GetModificationTime(const FileEntry&)
{
    return FileModificationTime();
}
bool ArchiveFileSystem::IsLocked(const FileEntry&)
{
    return false;
}
bool ArchiveFileSystem::ReservedQueryB(const FileEntry&, uint32_t)
{
    return false;
}
bool ArchiveFileSystem::SetFlags(FileEntry&, uint32_t, uint32_t)
{
    return false;
}
bool ArchiveFileSystem::CreateFile(FileEntry&)
{
    return false;
}
bool ArchiveFileSystem::CreateDirectory(FileEntry&)
{
    return false;
}
bool ArchiveFileSystem::Delete(FileEntry&, bool)
{
    return false;
}
bool ArchiveFileSystem::DeleteRecursive(FileEntry&)
{
    return false;
}
bool ArchiveFileSystem::ResolveLink(const FileEntry&, FileEntry&)
{
    return false;
}
bool ArchiveFileSystem::Lock(FileEntry&, int)
{
    return false;
}
bool ArchiveFileSystem::Copy(FileEntry&, FileEntry&)
{
    return false;
}
FilePairQuery ArchiveFileSystem::ReservedPairQuery(const FileEntry&)
{
    return FilePairQuery {0, 0};
}
bool ArchiveFileSystem::ExistsUnlessOption(const FileEntry&, uint32_t)
{
    return false;
}
bool ArchiveFileSystem::ReservedOperation(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::Exists(const FileEntry& entry)
{
    Mutex::ScopedLock lock(m_Mutex);
    NodeRef found;
    return FindNode(entry.Path(), found);
}

// Lists the node keys below the directory's key in byte order: direct children only (no "/"
// after the directory's "/"), or everything below when recursive.
bool ArchiveFileSystem::Enumerate(
    const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void*, uint32_t filter)
{
    std::string_view key = KeyForPath(directory.Path());
    if (!key.empty() && key.back() == '/')
        key.remove_suffix(1);
    // Listed paths take the form of the request: with the mount path in front if the directory was
    // given that way, otherwise as bare keys.
    bool withMountPath = IsAbsolutePath(directory.Path());

    Mutex::ScopedLock lock(m_Mutex);
    if (m_Nodes.empty())
        return false;
    NodeMap::const_iterator node = m_Nodes.begin();
    if (!key.empty())
    {
        // The directory must be a node itself; children that merely share its path are not enough.
        if (m_Nodes.find(key) == m_Nodes.end())
            return false;
        // Children start at key + "/", not right after the key: in byte order a sibling such as
        // "d.txt" sorts between "d" and "d/x".
        CoreString childPrefix(key);
        childPrefix += '/';
        node = m_Nodes.lower_bound(childPrefix);
    }
    // First character after the directory's slash. For key "d" it is 2, so "d/x" has no further
    // slash and is listed, while "d/x/y" has one at 3 and is skipped unless recursive.
    size_t childStart = key.empty() ? 0 : key.size() + 1;
    for (; node != m_Nodes.end(); ++node)
    {
        std::string_view nodeKey(node->first.data(), node->first.size());
        // Keys are sorted, so everything below the directory is contiguous and the first key
        // outside ends the walk.
        if (!key.empty()
            && (nodeKey.size() <= key.size() || nodeKey.substr(0, key.size()) != key || nodeKey[key.size()] != '/'))
            break;
        if (!recursive && nodeKey.find('/', childStart) != std::string_view::npos)
            continue;
        CoreString path;
        if (withMountPath)
        {
            path = m_MountPath;
            path += "/";
        }
        path += nodeKey;
        // Cuts the path to the length limit before it goes into the entry.
        std::string_view listed(path.data(), std::min(path.size(), kFilePathMaxLength));
        bool isDirectory = (node->second.node->flags & kArchiveNodeDirectory) != 0;
        // The entry is filled in place because the filter examines its stored path; a rejected one
        // is taken off again.
        FileEntryInfo& info = out.emplace_back();
        FillEntryInfo(info, listed, isDirectory, false, FileModificationTime());
        if (filter != 0 && IsFilteredOut(LastPathComponentOf(info.path), isDirectory, false, filter))
            out.pop_back();
    }
    return true;
}

// Does nothing if the archive does not exist or a data archive is already installed. A successful
// install hands the handler to the file system.
void MountDataArchive(FileSystem& fileSystem, const char* dataFolder, const char* archivePath)
{
    FileEntry archive(archivePath);
    if (archive.GetAccessorHandler() == nullptr || !archive.Exists())
        return;
    if (fileSystem.GetDataArchive() != nullptr)
    {
        PrintToConsole("Player data archive is already mounted!\n");
        return;
    }
    ArchiveFileSystem* handler = NewFileObject<ArchiveFileSystem>(kMemFile, dataFolder);
    // The install is tried only after a successful mount. If either fails, the handler is still
    // owned here, and deleting it also releases a reader it has mounted.
    if (!handler->MountArchive(archivePath, nullptr) || !fileSystem.InstallDataArchive(handler))
    {
        PrintToConsole("Failed to install Player data archive: %s!\n", archivePath);
        DeleteFileObject(handler, kMemFile);
    }
}
