#pragma once

#include <cstddef>
#include <cstdint>

// Values shared by the file-system front and every handler behind it.

// Why the last operation on an entry failed. Every handler reports through this one table; the
// local handler maps errno onto it.
enum FileError : int32_t
{
    kFileErrorNone = 0,
    kFileErrorNotFound = 1,
    kFileErrorAccessDenied = 9,
    kFileErrorDifferentFileSystem = 10,
    kFileErrorOther = 14,
    kFileErrorNotSupported = 15,
};

enum FileOpenMode : int
{
    kFileOpenRead = 0,
    kFileOpenWrite = 1, // create or truncate
    kFileOpenReadWrite = 2, // the local handler creates a missing file
    kFileOpenAppend = 3, // writes go to the end
};

// Any other origin counts from the beginning.
enum FileSeekOrigin : int
{
    kFileSeekBegin = 1,
    kFileSeekCurrent = 2,
    kFileSeekEnd = 3,
};

// The flock values; locks never block.
enum FileLockOperation : int
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileUnlock = 8,
};

// Bits of the set-flags mask and values: bits 0 and 3 exclude the file from device backups, bit 1
// is carried through and no handler acts on it.
enum FileFlags : uint32_t
{
    kFileFlagExcludeFromBackup = 0x1,
    kFileFlagCarried = 0x2,
    kFileFlagExcludeFromBackupForced = 0x8,
};

// Enumeration filter bits; 0 keeps everything. Hidden means the name begins with ".".
enum FileEnumerationFilter : uint32_t
{
    kEnumerateSkipHiddenFiles = 0x02,
    kEnumerateSkipHiddenDirectories = 0x04,
    kEnumerateSkipVisibleFiles = 0x08,
    kEnumerateSkipVisibleDirectories = 0x10,
    kEnumerateSkipVersionControlAndBackups = 0x20, // ".*", "cvs" in any case, "*~"
    kEnumerateSkipTemporaryFiles = 0x40, // files ending in ".tmp" in any case
    // Only plain files and folders: links (never followed), FIFOs, sockets and devices are left out.
    kEnumerateSkipLinksAndSpecialFiles = 0x80,
};

// A path lives in a fixed buffer of this size: at most 1,039 bytes of text and the terminator.
constexpr size_t kFilePathBufferSize = 1040;
constexpr size_t kFilePathMaxLength = kFilePathBufferSize - 1;
