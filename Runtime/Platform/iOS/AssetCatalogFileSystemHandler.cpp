/*
 * Serves read-only files from the app's data assets under the "res:" prefix. A path is cut down to
 * an asset name, and Open loads the whole asset into memory and hangs it on the FileEntry; reads,
 * seeks and position queries then work on that copy until Close frees it. Writing and resizing are
 * refused. Mount creates the single handler and gives it to the file system, and Unmount takes it
 * back.
 */
#include "Runtime/Platform/iOS/AssetCatalogFileSystemHandler.h"

#include "Platform/AppKit/DataAssets.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
struct AssetCatalogOpenFile
{
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
};

AssetCatalogOpenFile* OpenAssetOf(const FileEntry& entry)
{
    return static_cast<AssetCatalogOpenFile*>(entry.GetOpenFileData());
}

AssetCatalogFileSystemHandler* gAssetCatalogHandler = nullptr;

// Named data assets arrived with system version 9; before it every lookup fails, and says why.
bool LoadCatalogAsset(const char* path, const CoreString& name, std::vector<uint8_t>& bytes)
{
    // Parsed as a number because text would sort "10" before "9". Parsing stops at a second dot,
    // so "10.3.1" counts as 10.3.
    if (std::strtod(PlatformSystemVersion().c_str(), nullptr) < 9.0)
    {
        PrintToConsole("Asset catalog file system is since iOS9 (path: \"%s\")", path);
        return false;
    }
    return LoadDataAsset(name.c_str(), bytes);
}
} // namespace

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* prefix)
    : m_Prefix(prefix)
{
}

// Skips the leading characters that agree with the prefix, then any slashes: with prefix "res:",
// the path "res:/icons/a" gives "icons/a".
CoreString AssetCatalogFileSystemHandler::AssetName(const char* path) const
{
    size_t at = 0;
    while (path[at] != '\0' && at < m_Prefix.size() && path[at] == m_Prefix[at])
        ++at;
    while (path[at] == '/')
        ++at;
    return CoreString(path + at);
}

bool AssetCatalogFileSystemHandler::Handles(const char* path) const
{
    return std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

CoreString AssetCatalogFileSystemHandler::ToAbsolutePath(const char* path)
{
    return AppendPathComponent(m_Prefix.c_str(), path);
}

// Finds out by loading the asset and dropping the bytes, so a check costs as much as an open.
bool AssetCatalogFileSystemHandler::Exists(const FileEntry& entry)
{
    std::vector<uint8_t> bytes;
    return LoadCatalogAsset(entry.Path(), AssetName(entry.Path()), bytes);
}

bool AssetCatalogFileSystemHandler::Open(FileEntry& entry, int mode, uint32_t /*option*/)
{
    if (mode != kFileOpenRead)
        return NotSupported(entry);
    // Loaded into a local first, so a failed lookup allocates no file object and leaves no open
    // data on the entry. The swap below then hands the bytes over without copying them.
    std::vector<uint8_t> bytes;
    if (!LoadCatalogAsset(entry.Path(), AssetName(entry.Path()), bytes))
    {
        entry.SetLastError(kFileErrorNotFound);
        return false;
    }
    AssetCatalogOpenFile* file = NewFileObject<AssetCatalogOpenFile>(kMemFile);
    file->bytes.swap(bytes);
    entry.SetOpenFileData(file);
    entry.BindHandler(this);
    return true;
}

// Reads what is there and reports the count. With 10 bytes, a read of 5 at position 8 gives 2.
// Starting at or past the end gives 0 bytes and still succeeds, so callers must look at bytesRead
// to notice the end.
bool AssetCatalogFileSystemHandler::ReadAt(
    FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    AssetCatalogOpenFile* file = OpenAssetOf(entry);
    if (file == nullptr)
        return false;
    const uint64_t size = file->bytes.size();
    if (position < size)
    {
        // Comparing with the remaining size, instead of adding position and length, keeps a huge
        // length from overflowing.
        bytesRead = length < size - position ? length : size - position;
        std::memcpy(buffer, file->bytes.data() + position, size_t(bytesRead));
    }
    // A positioned read moves the file position too, so the next Read goes on after it; Read
    // relies on this to advance.
    file->position = position + bytesRead;
    return true;
}

bool AssetCatalogFileSystemHandler::Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    AssetCatalogOpenFile* file = OpenAssetOf(entry);
    if (file == nullptr)
    {
        bytesRead = 0;
        return false;
    }
    return ReadAt(entry, file->position, length, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::WriteAt(FileEntry& entry, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return NotSupported(entry);
}

bool AssetCatalogFileSystemHandler::Write(FileEntry& entry, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return NotSupported(entry);
}

bool AssetCatalogFileSystemHandler::Close(FileEntry& entry)
{
    AssetCatalogOpenFile* file = OpenAssetOf(entry);
    if (file == nullptr)
        return false;
    DeleteFileObject(file, kMemFile);
    // Clearing the pointer makes a second Close, or a read after closing, return false instead of
    // touching freed memory.
    entry.SetOpenFileData(nullptr);
    entry.SetLastError(kFileErrorNone);
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileEntry& entry, int64_t offset, int origin)
{
    AssetCatalogOpenFile* file = OpenAssetOf(entry);
    if (file == nullptr)
        return false;
    const uint64_t size = file->bytes.size();
    // Offsets are added as unsigned values that wrap, so -3 from position 5 gives 2, while -3 from
    // position 2 wraps to a huge number and is refused below. From the end the offset counts
    // backwards: 4 in a file of 10 bytes gives 6.
    uint64_t position = 0;
    if (origin == kFileSeekBegin)
        position = uint64_t(offset);
    else if (origin == kFileSeekCurrent)
        position = file->position + uint64_t(offset);
    else if (origin == kFileSeekEnd)
        position = size - uint64_t(offset);
    // The position just after the last byte is allowed. A refused seek leaves the old position in
    // place.
    if (position > size)
        return false;
    file->position = position;
    return true;
}

uint64_t AssetCatalogFileSystemHandler::Position(const FileEntry& entry)
{
    const AssetCatalogOpenFile* file = OpenAssetOf(entry);
    return file != nullptr ? file->position : 0;
}

bool AssetCatalogFileSystemHandler::SetLength(FileEntry& entry, uint64_t)
{
    return NotSupported(entry);
}

uint64_t AssetCatalogFileSystemHandler::Size(const FileEntry& entry)
{
    // An open file answers from memory; otherwise the asset is loaded just to be measured. A
    // missing asset and an empty one both give 0.
    if (const AssetCatalogOpenFile* file = OpenAssetOf(entry))
        return file->bytes.size();
    std::vector<uint8_t> bytes;
    return LoadCatalogAsset(entry.Path(), AssetName(entry.Path()), bytes) ? bytes.size() : 0;
}

void MountAssetCatalogFileSystem()
{
    // A second mount does nothing, so there is at most one handler; without a file system none is
    // created, and a later call can try again.
    if (gAssetCatalogHandler != nullptr || GetFileSystem() == nullptr)
        return;
    gAssetCatalogHandler = NewFileObject<AssetCatalogFileSystemHandler>(kMemFile, "res:");
    GetFileSystem()->Mount(gAssetCatalogHandler);
}

void UnmountAssetCatalogFileSystem()
{
    if (gAssetCatalogHandler == nullptr)
        return;
    // Unmounted before it is deleted, so the file system is not left with a freed handler.
    // Resetting the pointer allows a new mount.
    if (GetFileSystem() != nullptr)
        GetFileSystem()->Unmount(gAssetCatalogHandler);
    DeleteFileObject(gAssetCatalogHandler, kMemFile);
    gAssetCatalogHandler = nullptr;
}
