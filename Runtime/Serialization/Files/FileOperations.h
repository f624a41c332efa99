#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>
#include <set>

class FileEntry;

// The engine works on files by path through these. Each binds a FileEntry through the front, so
// it behaves the same on the device, in archives and in memory files; the reason of a failure is
// left in the entry's FileError where a handler set one.

bool DirectoryExists(const char* path);
bool FileExists(const char* path);
bool IsAbsolutePath(const char* path);
CoreString ToAbsolutePath(const char* path);

// The full paths below the folder (one level), in byte order. False when the folder cannot be
// listed.
bool GetFolderContents(const char* path, uint32_t filter, std::set<CoreString>& contents);

// False, with `contents` untouched, when the file cannot be opened; false and `contents` cleared
// when it cannot be read whole.
bool ReadFileToString(CoreString& contents, const char* path);
bool WriteBytesToFile(const void* data, uint64_t length, const char* path);
bool ReadFromFile(const char* path, void* buffer, uint64_t offset, uint64_t length);

bool DeletePathRecursive(const char* path);
// One level. True when the directory exists afterwards; a file in its place gives false.
bool CreateDirectory(const char* path);
uint64_t GetFileLength(const char* path);
bool SetFileFlags(const char* path, uint32_t mask, uint32_t values);
bool IsPathLocked(const char* path);
// See FileSystemHandler::IsPrivateDirectory; false with a reason when no handler serves the path.
bool IsPrivateDirectory(const char* path, CoreString& reason);

// Flags of the copy and the move.
enum FileTransferFlags : uint32_t
{
    kFileTransferReplace = 0x1,
    // Bits 0-1 equal to this: keep a ".bak" of an existing destination until the move succeeded.
    kFileTransferBackup = 0x2,
};

// The bytes of one file into another (created or truncated), through one buffer of at most
// 64 KiB. A file that shrinks while it is copied fails the copy.
bool CopyFileContents(FileEntry& from, FileEntry& to);
bool CopyFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t flags);
// A rename where the handler can; otherwise copy and delete. An existing destination is moved
// aside to its path + ".bak" first and put back when the move fails, so a failed move never
// destroys it.
bool MoveFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t flags);
