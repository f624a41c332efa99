/*
 * Redirects paths under a root prefix to an archive file system that it creates on demand.
 * MountArchive mounts this handler before it adds the reader; UnmountArchive removes the reader
 * and then lets UnmountWhenIdle drop the mount. Attach binds entries to another handler, so the
 * file operations further down are stubs that report failure or zero. m_Mounted remembers whether
 * a Mount still needs its Unmount, and the shared instance is deleted by the registered shutdown
 * callback.
 */
#include "Runtime/Serialization/Archive/AssetBundleFileSystem.h"

#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Serialization/Archive/ArchiveFileSystem.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/LocalFileSystemHandler.h"

#include <cstring>

namespace
{
AssetBundleFileSystem* gAssetBundleFileSystem = nullptr;

void DestroyAssetBundleFileSystem(void*)
{
    DeleteFileObject(gAssetBundleFileSystem, kMemFile);
    // Cleared so that a later GetAssetBundleFileSystem call builds a new object instead of
    // returning the deleted one.
    gAssetBundleFileSystem = nullptr;
}

const StartupShutdownRegistration gAssetBundleFileSystemRegistration(nullptr, &DestroyAssetBundleFileSystem);
} // namespace

AssetBundleFileSystem* GetAssetBundleFileSystem()
{
    if (gAssetBundleFileSystem == nullptr)
        gAssetBundleFileSystem = NewFileObject<AssetBundleFileSystem>(kMemFile, "archive:/");
    return gAssetBundleFileSystem;
}

AssetBundleFileSystem::AssetBundleFileSystem(const char* root)
    : m_Archives(nullptr)
    , m_Root(root)
    , m_Mounted(false)
{
}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // Unmounting comes before m_Archives is deleted, while this handler can still serve a path.
    // Without a file system there is nothing to unmount from.
    if (m_Mounted && GetFileSystem() != nullptr)
        GetFileSystem()->Unmount(this);
    DeleteFileObject(m_Archives, kMemFile);
}

bool AssetBundleFileSystem::MountArchive(ArchiveStorageReader* reader)
{
    // Without a file system m_Mounted stays false, yet the reader is still added below; the next
    // MountArchive call tries the mount again.
    if (!m_Mounted && GetFileSystem() != nullptr)
    {
        GetFileSystem()->Mount(this);
        m_Mounted = true;
    }
    if (m_Archives == nullptr)
        m_Archives = NewFileObject<ArchiveFileSystem>(kMemFile, m_Root.c_str());
    bool added = m_Archives->AddArchive(reader);
    // If the first archive is refused, the mount made above would serve nothing, so it is undone;
    // with other archives present it stays.
    if (!added)
        UnmountWhenIdle();
    return added;
}

void AssetBundleFileSystem::UnmountArchive(ArchiveStorageReader* reader)
{
    if (m_Archives == nullptr)
        return;
    m_Archives->RemoveArchive(reader);
    UnmountWhenIdle();
}

void AssetBundleFileSystem::UnmountWhenIdle()
{
    // Only the mount goes: the empty m_Archives object is kept and used again by the next
    // MountArchive.
    if (m_Mounted && m_Archives != nullptr && !m_Archives->HasArchives())
    {
        if (GetFileSystem() != nullptr)
            GetFileSystem()->Unmount(this);
        m_Mounted = false;
    }
}

bool AssetBundleFileSystem::Handles(const char* path) const
{
    // A case-sensitive prefix test: with the root "archive:/", "archive:/a/b" matches, while
    // "archive:" fails because its terminator is compared with the slash.
    return strncmp(path, m_Root.c_str(), m_Root.size()) == 0;
}

bool AssetBundleFileSystem::IsAbsolutePath(const char* path)
{
    return Handles(path);
}

CoreString AssetBundleFileSystem::ToAbsolutePath(const char* path)
{
    // A path already under the root is returned unchanged, so the root is not put in front twice.
    if (Handles(path))
        return CoreString(path);
    return AppendPathComponent(std::string_view(m_Root.data(), m_Root.size()), path);
}

// The entry is bound to the archive file system (or, before any archive, the device), so no
// later operation on it comes back here.
void AssetBundleFileSystem::Attach(FileEntry& entry)
{
    // m_Archives outlives its last archive, so the fallback is not taken again after the first
    // MountArchive. With neither handler the entry is left as it was.
    if (m_Archives != nullptr)
        m_Archives->Attach(entry);
    else if (GetFileSystem() != nullptr)
        GetFileSystem()->GetLocalFileSystem()->Attach(entry);
}

void AssetBundleFileSystem::Release(FileEntry&) { }

bool AssetBundleFileSystem::Open(FileEntry&, int, uint32_t)
{
    return false;
}
bool AssetBundleFileSystem::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}
bool AssetBundleFileSystem::Read(FileEntry&, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}
bool AssetBundleFileSystem::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}
bool AssetBundleFileSystem::Write(FileEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}
bool AssetBundleFileSystem::Close(FileEntry&)
{
    return false;
}
bool AssetBundleFileSystem::Seek(FileEntry&, int64_t, int)
{
    return false;
}
uint64_t AssetBundleFileSystem::Position(const FileEntry&)
{
    return 0;
}
bool AssetBundleFileSystem::SetLength(FileEntry&, uint64_t)
{
    return false;
}
uint64_t AssetBundleFileSystem::Size(const FileEntry&)
{
    return 0;
}
bool AssetBundleFileSystem::IsDirectory(const FileEntry&)
{
    return false;
}
bool AssetBundleFileSystem::CreateDirectory(FileEntry&)
{
    return false;
}
bool AssetBundleFileSystem::Delete(FileEntry&, bool)
{
    return false;
}
bool AssetBundleFileSystem::Lock(FileEntry& entry, int)
{
    // Unlike the other stubs, this one also records an error code in the entry.
    entry.SetLastError(kFileErrorNotSupported);
    return false;
}
bool AssetBundleFileSystem::Enumerate(const FileEntry&, dynamic_array<FileEntryInfo>&, bool, void*, uint32_t)
{
    return false;
}
bool AssetBundleFileSystem::Exists(const FileEntry&)
{
    return false;
}
