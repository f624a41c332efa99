/*
 * Keeps files and directories as nodes in one ordered map keyed by normalised path; the tree
 * exists only in the order of the keys, without links between nodes. A node without data is a
 * directory. Open gives a MemoryFile its own reference on the node's data, so reads and writes
 * bypass the map and the content outlives a deleted node. Close uses the reference count to decide
 * when the node unlocks. The node helpers take no lock, so their callers hold m_Mutex, except the
 * constructor, which runs before the object is shared.
 */
#include "Runtime/Serialization/Files/MemoryFileSystem.h"

#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/MemoryFile.h"
#include "Runtime/Serialization/Files/MultiBlocksMemoryFileData.h"

#include <cstring>

namespace
{
bool IsChildKey(std::string_view key, std::string_view parent)
{
    // The root's key is empty, so all other keys lie below it, but the root is not its own child.
    if (parent.empty())
        return !key.empty();
    // The slash test keeps names with a common start apart: for parent "d", "d/x" passes but
    // "d.txt" fails at index 1. The size test comes first so that the index is valid. Deeper keys
    // such as "d/x/y" pass too.
    return key.size() > parent.size() && key[parent.size()] == '/' && key.starts_with(parent);
}
} // namespace

// Children of a key follow "key/" in byte order, but not always the key itself: "d.txt" sorts
// between "d" and "d/x". So a walk over children starts at the first key not below "key/".
MemoryFileSystem::NodeMap::iterator MemoryFileSystem::FirstChild(std::string_view key)
{
    // upper_bound steps over the root's own entry, which sorts first. Starting at "/" instead
    // would miss names that sort before it, such as "-a".
    if (key.empty())
        return m_Nodes.upper_bound(std::string_view());
    CoreString start(key);
    start += '/';
    return m_Nodes.lower_bound(std::string_view(start));
}

MemoryFileSystem::MemoryFileSystem(const char* prefix)
    : m_Root(prefix)
{
    if (!m_Root.empty() && m_Root.back() == '/')
        m_Root.pop_back();
    // The root node must exist from the start, since lookups find it under the empty key. Delete
    // and Move refuse that key, so it stays until destruction.
    CreateNode(CoreString(), true);
}

MemoryFileSystem::~MemoryFileSystem()
{
    // Only the node's own reference goes here; a MemoryFile still open holds another.
    for (auto& [key, node] : m_Nodes)
    {
        if (node->data != nullptr)
            node->data->Release(kMemFile);
        DeleteFileObject(node, kMemFile);
    }
}

CoreString MemoryFileSystem::KeyForPath(const char* path) const
{
    CoreString key(SkipPathPrefix(path, std::string_view(m_Root), false));
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    // Only ASCII letters are folded; other bytes must match exactly.
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

MemoryFileSystem::Node* MemoryFileSystem::FindNode(std::string_view key) const
{
    // The map's transparent comparison takes the string view directly, without building a
    // CoreString.
    auto found = m_Nodes.find(key);
    return found != m_Nodes.end() ? found->second : nullptr;
}

// The caller must have checked that the key is free: emplace keeps an existing entry, and the new
// node would then belong to nobody. Parent directories are neither required nor made, so "a/b" can
// exist without "a".
MemoryFileSystem::Node* MemoryFileSystem::CreateNode(const CoreString& key, bool isDirectory)
{
    Node* node = NewFileObject<Node>(kMemFile);
    node->data
        = isDirectory ? nullptr : NewFileObject<MultiBlocksMemoryFileData>(kMemFile, kMemFile, MemoryFile::kBlockSize);
    node->modificationTime.Clear();
    node->lockState = kFileUnlock;
    m_Nodes.emplace(key, node);
    return node;
}

// Invalidates only the iterator passed in, because erasing from a std::map leaves the others
// valid; Delete relies on this while it walks.
void MemoryFileSystem::DestroyNode(NodeMap::iterator node)
{
    if (node->second->data != nullptr)
        node->second->data->Release(kMemFile);
    DeleteFileObject(node->second, kMemFile);
    m_Nodes.erase(node);
}

MemoryFile* MemoryFileSystem::MemoryFileOf(const FileEntry& entry)
{
    return static_cast<MemoryFile*>(FileOf(entry));
}

bool MemoryFileSystem::Open(FileEntry& entry, int mode, uint32_t)
{
    CoreString key = KeyForPath(entry.Path());
    MemoryFile* file = nullptr;
    {
        Mutex::ScopedLock lock(m_Mutex);
        Node* node = FindNode(key);
        if (mode == kFileOpenRead)
        {
            // A writer shuts out new readers, while earlier readers do not.
            if (node == nullptr || (node->data != nullptr && node->lockState == kFileLockExclusive))
                return false;
            node->lockState = kFileLockShared;
            // A directory has no content: reading it gives an empty file.
            file = NewFileObject<MemoryFile>(kMemFile, kMemFile, node->data, mode);
        }
        else if (mode == kFileOpenWrite || mode == kFileOpenReadWrite || mode == kFileOpenAppend)
        {
            // All three writing modes create a missing file, append and read-write included.
            if (node == nullptr)
                node = CreateNode(key, false);
            // Earlier readers do not stop a writer; the exclusive state then replaces their shared
            // one. A directory cannot be opened for writing.
            if (node->data == nullptr || node->lockState == kFileLockExclusive)
                return false;
            node->lockState = kFileLockExclusive;
            file = NewFileObject<MemoryFile>(kMemFile, kMemFile, node->data, mode);
            bool prepared = true;
            // The content is emptied while m_Mutex is still held, so no other Open can come
            // between taking the exclusive state and the truncation.
            if (mode == kFileOpenWrite)
                prepared = file->SetLength(0);
            else if (mode == kFileOpenAppend)
                prepared = file->Seek(0, kFileSeekEnd);
            if (!prepared)
                file->Close();
        }
        else
        {
            return false;
        }
    }

    if (!file->Open())
    {
        DeleteFileObject(file, kMemFile);
        entry.SetLastError(kFileErrorOther);
        return false;
    }
    // The entry is bound only once the file has opened, so the failure paths above never attach a
    // file to it.
    entry.BindHandler(this);
    SetFile(entry, file);
    return true;
}

bool MemoryFileSystem::Close(FileEntry& entry)
{
    MemoryFile* file = MemoryFileOf(entry);
    if (file == nullptr)
        return false;
    // The file must go before the count is read below: its reference would keep the count above 1
    // and the node locked.
    DeleteFileObject(file, kMemFile);
    entry.SetLastError(kFileErrorNone);
    entry.SetOpenFileData(nullptr);

    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    // No node is found if it was deleted while open; there is then no lock state to reset.
    Node* node = FindNode(key);
    // The node's own reference is the only one left once no other open file shares the content.
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->lockState = kFileUnlock;
    return true;
}

bool MemoryFileSystem::SetLength(FileEntry& entry, uint64_t length)
{
    MemoryFile* file = MemoryFileOf(entry);
    return file != nullptr && file->SetLength(length);
}

uint64_t MemoryFileSystem::Size(const FileEntry& entry)
{
    // An open file answers for its own content, even when its node is gone. Otherwise the path is
    // looked up, and a directory or a missing path gives 0.
    if (MemoryFile* file = MemoryFileOf(entry))
        return file->Size();
    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    Node* node = FindNode(key);
    return node != nullptr && node->data != nullptr ? node->data->GetSize() : 0;
}

bool MemoryFileSystem::Handles(const char* path) const
{
    // Accepts the root anywhere in the path, whereas IsAbsolutePath wants it at the start: with
    // root "mem:", "x/mem:/a" passes here and fails there.
    return strstr(path, m_Root.c_str()) != nullptr;
}

CoreString MemoryFileSystem::ToAbsolutePath(const char* path)
{
    return AppendPathComponent(m_Root + "/", path);
}

bool MemoryFileSystem::IsAbsolutePath(const char* path)
{
    return strncmp(path, m_Root.c_str(), m_Root.size()) == 0;
}

bool MemoryFileSystem::GetParentDirectory(const char* path, CoreString& parent)
{
    // The parent is filled in even when the result is false; the result only tells whether a node
    // exists for it.
    parent = RemoveLastPathComponent(path);
    CoreString key = KeyForPath(parent.c_str());
    Mutex::ScopedLock lock(m_Mutex);
    return FindNode(key) != nullptr;
}

bool MemoryFileSystem::IsDirectory(const FileEntry& entry)
{
    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    Node* node = FindNode(key);
    return node != nullptr && node->data == nullptr;
}

FileModificationTime MemoryFileSystem::GetModificationTime(const FileEntry& entry)
{
    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    Node* node = FindNode(key);
    return node != nullptr ? node->modificationTime : FileModificationTime();
}

bool MemoryFileSystem::IsLocked(const FileEntry& entry)
{
    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    Node* node = FindNode(key);
    // Readers do not count as a lock; only the exclusive state of a writer does.
    return node != nullptr && node->data != nullptr && node->lockState == kFileLockExclusive;
}

bool MemoryFileSystem::SetFlags(FileEntry&, uint32_t, uint32_t)
{
    return false;
}

bool MemoryFileSystem::CreateFile(FileEntry& entry)
{
    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    // Files and directories share one set of keys, so a node of either kind blocks the name.
    if (FindNode(key) != nullptr)
        return false;
    CreateNode(key, false);
    return true;
}

bool MemoryFileSystem::CreateDirectory(FileEntry& entry)
{
    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    if (FindNode(key) != nullptr)
        return false;
    CreateNode(key, true);
    return true;
}

bool MemoryFileSystem::Delete(FileEntry& entry, bool recursive)
{
    CoreString key = KeyForPath(entry.Path());
    if (key.empty())
        return false;
    Mutex::ScopedLock lock(m_Mutex);
    auto found = m_Nodes.find(std::string_view(key));
    if (found == m_Nodes.end())
        return false;
    if (found->second->data != nullptr)
    {
        DestroyNode(found);
        return true;
    }

    // All descendants form one unbroken run in the map: with keys "d", "d.txt", "d/x", "d/x/y" and
    // "d0", the run for "d" starts at "d/x" and ends before "d0".
    auto child = FirstChild(key);
    bool hasChildren = child != m_Nodes.end() && IsChildKey(child->first, key);
    if (hasChildren && !recursive)
        return false;
    while (child != m_Nodes.end() && IsChildKey(child->first, key))
    {
        // The next position is taken first because DestroyNode invalidates child.
        auto next = std::next(child);
        DestroyNode(child);
        child = next;
    }
    DestroyNode(found);
    return true;
}

// Refuses every request; a tree is removed through Delete with its recursive flag.
bool MemoryFileSystem::DeleteRecursive(FileEntry&)
{
    return false;
}

bool MemoryFileSystem::ResolveLink(const FileEntry&, FileEntry&)
{
    return false;
}

bool MemoryFileSystem::Lock(FileEntry&, int)
{
    return false;
}

bool MemoryFileSystem::Copy(FileEntry&, FileEntry&)
{
    return false;
}

bool MemoryFileSystem::Move(FileEntry& from, FileEntry& to)
{
    CoreString fromKey = KeyForPath(from.Path());
    CoreString toKey = KeyForPath(to.Path());
    if (fromKey.empty())
        return false;
    Mutex::ScopedLock lock(m_Mutex);
    auto source = m_Nodes.find(std::string_view(fromKey));
    // Only files move: the keys of a directory's descendants contain its path and would all have
    // to change.
    if (source == m_Nodes.end() || source->second->data == nullptr)
        return false;

    Node* destination = FindNode(toKey);
    if (destination != nullptr)
    {
        // Both paths can name one node, as "A.bin" and "a.bin" do; going on would release the very
        // content to be moved.
        if (destination->data == nullptr || destination->lockState == kFileLockExclusive
            || destination == source->second)
            return false;
        destination->data->Release(kMemFile);
    }
    else
    {
        // Made as a directory node so that no content is allocated only to be replaced.
        destination = CreateNode(toKey, true);
    }
    // The reference changes hands without touching the count. The source pointer is cleared before
    // DestroyNode, which would otherwise release the moved content.
    destination->data = source->second->data;
    source->second->data = nullptr;
    DestroyNode(source);
    return true;
}

bool MemoryFileSystem::ExistsUnlessOption(const FileEntry&, uint32_t)
{
    return false;
}

bool MemoryFileSystem::Enumerate(
    const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void*, uint32_t filter)
{
    // With root "mem:", listing "mem:/Data" gives paths such as "mem:/data/a.bin"; a directory
    // path that does not start with the root gives bare keys.
    bool withRoot = strncmp(directory.Path(), m_Root.c_str(), m_Root.size()) == 0;
    CoreString key = KeyForPath(directory.Path());
    // KeyForPath takes off one trailing slash; this takes off a second, as in "d//".
    if (!key.empty() && key.back() == '/')
        key.pop_back();

    Mutex::ScopedLock lock(m_Mutex);
    if (!key.empty() && FindNode(key) == nullptr)
        return false;
    auto node = FirstChild(key);
    CoreString path;
    for (; node != m_Nodes.end() && IsChildKey(node->first, key); ++node)
    {
        // For key "data", the node "data/sub/a.bin" gives "sub/a.bin" (from index 5). The slash
        // left in it marks a deeper level, which a flat listing skips.
        std::string_view relative = std::string_view(node->first).substr(key.empty() ? 0 : key.size() + 1);
        if (!recursive && relative.find('/') != std::string_view::npos)
            continue;
        bool isDirectory = node->second->data == nullptr;
        const char* name = FileSystemHandler::LastPathComponentOf(node->first.c_str());
        // Filtering out a directory does not hide what lies below it in a recursive listing,
        // because the walk runs over keys and does not descend.
        if (IsFilteredOut(name, isDirectory, false, filter))
            continue;
        path = withRoot ? m_Root + "/" + std::string_view(node->first) : node->first;
        // Results are added after whatever the array already holds; a slot that cannot be filled
        // is taken off again.
        FileEntryInfo& info = out.emplace_back();
        if (!FillEntryInfo(info, std::string_view(path), isDirectory, false, node->second->modificationTime))
            out.pop_back();
    }
    return true;
}

bool MemoryFileSystem::ReservedOperation(FileEntry&)
{
    return false;
}

bool MemoryFileSystem::Exists(const FileEntry& entry)
{
    CoreString key = KeyForPath(entry.Path());
    Mutex::ScopedLock lock(m_Mutex);
    return FindNode(key) != nullptr;
}
