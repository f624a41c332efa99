/*
 * Serves the device's files through POSIX calls and stdio. Open stores an OpenFile on the entry
 * and the open-file operations fetch it from there; null means the entry is not open. Sequential
 * calls and positioned writes take the stream from StreamOf, which first moves stdio to where a
 * positioned read left off, while positioned reads of read-only streams bypass stdio. Path
 * operations use the entry's path and need no open file. Where a failure is recorded, errno is
 * mapped by ErrorFromErrno into the entry's last error.
 */
#include "Runtime/Serialization/Files/LocalFileSystemPosix.h"

#include "Platform/System/PrivateFiles.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
// Follows symbolic links, so a link to a folder reads as a folder. Code that must see the link
// itself uses lstat or fstatat. `info` is filled only on success.
bool StatPath(const char* path, struct stat& info)
{
    return stat(path, &info) == 0;
}

// A stream on a file the call may create: created files are the user's alone, whatever the umask.
FILE* OpenCreatingStream(const char* path, int flags, const char* mode)
{
    // The mode applies when the file is created; an existing file keeps its own. O_CLOEXEC keeps
    // the descriptor out of programs started later.
    const int descriptor = open(path, flags | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return nullptr;
    FILE* file = fdopen(descriptor, mode);
    if (file == nullptr)
    {
        // close may overwrite errno, and callers read it to report why the stream could not be
        // made.
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

// The values cannot be handed to stdio as they are: kFileSeekCurrent is 2, which on Linux and
// Apple systems is SEEK_END.
int SeekWhence(int origin)
{
    switch (origin)
    {
    case kFileSeekCurrent:
        return SEEK_CUR;
    case kFileSeekEnd:
        return SEEK_END;
    default:
        return SEEK_SET;
    }
}
} // namespace

// An open entry's data. A positioned read of a read-only stream is one pread, which leaves the
// descriptor's offset and stdio's buffer alone; where the stream then stands is kept here and
// given to stdio only when a sequential operation needs it.
struct LocalFileSystemPosix::OpenFile
{
    FILE* stream = nullptr;
    // Set once by Open; it decides whether ReadAt may use pread.
    bool readOnly = false;
    bool detached = false; // stdio's position is stale; `position` is the stream's
    uint64_t position = 0;
};

// The entry's data is untyped, so the cast holds only for an entry that this handler opened.
LocalFileSystemPosix::OpenFile* LocalFileSystemPosix::OpenFileOf(const FileEntry& entry)
{
    return static_cast<OpenFile*>(entry.GetOpenFileData());
}

// Code about to use stdio must get the stream here, not from OpenFile. After a positioned read of
// 100 bytes at 400 the kept position is 500; the next Read comes through here, seeks to 500 and
// goes on from there.
FILE* LocalFileSystemPosix::StreamOf(const FileEntry& entry)
{
    OpenFile* open = OpenFileOf(entry);
    if (open == nullptr)
        return nullptr;
    if (open->detached)
    {
        open->detached = false;
        fseeko(open->stream, off_t(open->position), SEEK_SET);
    }
    return open->stream;
}

LocalFileSystemPosix::LocalFileSystemPosix()
    : m_HomeDirectoryLookedUp(false)
{
}

// Zero maps to kFileErrorNone, so a caller can pass its error variable without testing it first.
// Codes without a case, such as ENOSPC, become kFileErrorOther.
FileError LocalFileSystemPosix::ErrorFromErrno(int error)
{
    switch (error)
    {
    case 0:
        return kFileErrorNone;
    case EPERM:
    case EACCES:
        return kFileErrorAccessDenied;
    case ENOENT:
        return kFileErrorNotFound;
    case EXDEV:
        return kFileErrorDifferentFileSystem;
    default:
        return kFileErrorOther;
    }
}

bool LocalFileSystemPosix::Open(FileEntry& entry, int mode, uint32_t)
{
    FILE* file = nullptr;
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    switch (mode)
    {
    case kFileOpenRead:
        file = fopen(entry.Path(), "rb");
        break;
    case kFileOpenWrite:
        file = OpenCreatingStream(entry.Path(), O_WRONLY | O_TRUNC, "wb");
        break;
    case kFileOpenReadWrite:
        // "r+b" keeps the contents of an existing file but does not create a missing one, so the
        // creating call follows when it fails.
        file = fopen(entry.Path(), "r+b");
        if (file == nullptr)
            file = OpenCreatingStream(entry.Path(), O_RDWR | O_TRUNC, "w+b");
        break;
    case kFileOpenAppend:
        // O_APPEND sends each write to the end anyway; the seek makes Position start at the file's
        // length and not at 0.
        file = OpenCreatingStream(entry.Path(), O_WRONLY | O_APPEND, "ab");
        if (file != nullptr)
            fseeko(file, 0, SEEK_END);
        break;
    default:
        errno = EINVAL;
        break;
    }
    // An entry opened through a chain is still bound to the chain. Its later reads and its Close
    // must come to this handler, which knows the OpenFile.
    entry.BindHandler(this);
    OpenFile* open = nullptr;
    if (file != nullptr)
    {
        open = NewFileObject<OpenFile>(kMemFile);
        open->stream = file;
        open->readOnly = mode == kFileOpenRead;
    }
    entry.SetOpenFileData(open);
    // If errno is still 0 after a failure, EIO stands in, so that a failed open does not report
    // kFileErrorNone.
    entry.SetLastError(file != nullptr ? kFileErrorNone : ErrorFromErrno(errno != 0 ? errno : EIO));
    return file != nullptr;
}

// Positions the stream for a positioned read or write; a failure is the entry's error.
bool LocalFileSystemPosix::SeekForTransfer(FileEntry& entry, FILE* file, uint64_t position)
{
    // A position above INT64_MAX would turn negative as off_t, so it is refused before the cast.
    // The seek is also what stdio requires between reading and writing on one stream.
    if (position <= uint64_t(INT64_MAX) && fseeko(file, off_t(position), SEEK_SET) == 0)
        return true;
    entry.SetLastError(ErrorFromErrno(errno != 0 ? errno : EINVAL));
    return false;
}

bool LocalFileSystemPosix::ReadAt(
    FileEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    OpenFile* open = OpenFileOf(entry);
    // A writable stream must go through stdio, whose buffer may hold written bytes that pread
    // would miss.
    if (open != nullptr && open->readOnly)
        return PositionedRead(entry, *open, position, length, buffer, bytesRead);
    FILE* file = StreamOf(entry);
    if (file == nullptr || !SeekForTransfer(entry, file, position))
        return false;
    // stdio's error mark stays set until cleared, so an old failure would make the ferror test
    // below reject a good read.
    clearerr(file);
    bytesRead = fread(buffer, 1, length, file);
    entry.SetLastError(ferror(file) ? ErrorFromErrno(errno) : kFileErrorNone);
    // Reaching the end of the file is a success here, with a short or zero count. Read, in
    // contrast, returns false when it gets no bytes.
    return entry.GetLastError() == kFileErrorNone;
}

// Nothing is written through a read-only stream, so stdio holds no bytes the file lacks.
bool LocalFileSystemPosix::PositionedRead(
    FileEntry& entry, OpenFile& open, uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    if (position > uint64_t(INT64_MAX))
    {
        entry.SetLastError(ErrorFromErrno(EINVAL));
        return false;
    }
    const int descriptor = fileno(open.stream);
    int error = 0;
    // pread may deliver less than asked, so the loop goes on until the length is met, the file
    // ends or an error occurs. A read of 2.5 GiB takes at least three calls: 1 GiB, 1 GiB and 0.5
    // GiB.
    while (bytesRead < length)
    {
        // One call moves at most this much (Linux caps a transfer just below 2 GiB).
        const size_t chunk = size_t(std::min<uint64_t>(length - bytesRead, 0x40000000));
        const ssize_t got
            = pread(descriptor, static_cast<uint8_t*>(buffer) + bytesRead, chunk, off_t(position + bytesRead));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        // Zero means the end of the file and leaves `error` at 0. Reading 100 bytes at 950 of a
        // 1,000-byte file gets 50, then 0, and succeeds with bytesRead 50.
        if (got <= 0)
            break;
        bytesRead += uint64_t(got);
    }
    // Done after an error too, so the stream stands behind the bytes that did arrive.
    open.detached = true;
    open.position = position + bytesRead;
    entry.SetLastError(ErrorFromErrno(error));
    return error == 0;
}

bool LocalFileSystemPosix::Read(FileEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FILE* file = StreamOf(entry);
    if (file == nullptr)
        return false;
    bytesRead = fread(buffer, 1, length, file);
    entry.SetLastError(ferror(file) ? ErrorFromErrno(errno) : kFileErrorNone);
    if (ferror(file))
        clearerr(file);
    // False with kFileErrorNone means that no bytes were left (or none were asked for); false with
    // another code is a real failure.
    return entry.GetLastError() == kFileErrorNone && bytesRead > 0;
}

bool LocalFileSystemPosix::WriteAt(
    FileEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FILE* file = StreamOf(entry);
    if (file == nullptr || !SeekForTransfer(entry, file, position))
        return false;
    // Write calls StreamOf again, but the detached mark is already cleared, so the position set
    // above stands. On a stream opened for appending the bytes still go to the end.
    return Write(entry, length, data, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FILE* file = StreamOf(entry);
    if (file == nullptr)
        return false;
    // The bytes may stay in stdio's buffer, so a full disk may show up only in a later call or in
    // Close.
    bytesWritten = fwrite(data, 1, length, file);
    entry.SetLastError(ferror(file) ? ErrorFromErrno(errno) : kFileErrorNone);
    if (ferror(file))
        clearerr(file);
    return entry.GetLastError() == kFileErrorNone;
}

bool LocalFileSystemPosix::Close(FileEntry& entry)
{
    OpenFile* open = OpenFileOf(entry);
    if (open == nullptr)
        return true;
    // The stream is copied out because its OpenFile is freed next. The entry is cleared before
    // fclose, since the stream is gone even when fclose fails and must not be closed again.
    FILE* file = open->stream;
    DeleteFileObject(open, kMemFile);
    entry.SetLastError(kFileErrorNone);
    entry.SetOpenFileData(nullptr);
    // fclose writes out what is still buffered, so a failure here can mean that earlier writes did
    // not reach the file.
    if (fclose(file) == 0)
        return true;
    entry.SetLastError(ErrorFromErrno(errno));
    return false;
}

bool LocalFileSystemPosix::Seek(FileEntry& entry, int64_t offset, int origin)
{
    // Taking the stream through StreamOf matters for kFileSeekCurrent: with a kept position of
    // 500, an offset of 10 leads to 510.
    FILE* file = StreamOf(entry);
    return file != nullptr && fseeko(file, off_t(offset), SeekWhence(origin)) == 0;
}

uint64_t LocalFileSystemPosix::Position(const FileEntry& entry)
{
    // The kept position is answered directly, without spending a seek on stdio.
    if (const OpenFile* open = OpenFileOf(entry); open != nullptr && open->detached)
        return open->position;
    FILE* file = StreamOf(entry);
    if (file == nullptr)
        return 0;
    off_t position = ftello(file);
    return position < 0 ? 0 : uint64_t(position);
}

bool LocalFileSystemPosix::SetLength(FileEntry& entry, uint64_t length)
{
    // Buffered bytes written past the new end would otherwise land after the truncation.
    if (FILE* file = StreamOf(entry))
        fflush(file);
    // Works by path, so the entry need not be open. A length beyond the present end extends the
    // file with zero bytes.
    return length <= uint64_t(INT64_MAX) && truncate(entry.Path(), off_t(length)) == 0;
}

uint64_t LocalFileSystemPosix::Size(const FileEntry& entry)
{
    struct stat info;
    return StatPath(entry.Path(), info) ? uint64_t(info.st_size) : 0;
}

// It claims every path, so it belongs at the root or at the end of a chain; if it were mounted,
// handlers mounted earlier would not be asked.
bool LocalFileSystemPosix::Handles(const char*) const
{
    return true;
}

// Looked up once; the flag is set first, so a failed lookup stays empty and is not repeated.
// Returning a reference past the lock works because the text does not change after the first call.
const CoreString& LocalFileSystemPosix::HomeDirectory()
{
    Mutex::ScopedLock lock(m_HomeMutex);
    if (!m_HomeDirectoryLookedUp)
    {
        m_HomeDirectoryLookedUp = true;
        const char* home = getenv("HOME");
        if (home != nullptr)
        {
            m_HomeDirectory = home;
        }
        else
        {
            struct passwd entry;
            struct passwd* found = nullptr;
            char buffer[4096];
            // pw_dir points into `buffer`, so it must be copied before this block ends.
            if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr)
                m_HomeDirectory = found->pw_dir;
        }
    }
    return m_HomeDirectory;
}

CoreString LocalFileSystemPosix::ToAbsolutePath(const char* path)
{
    if (path == nullptr)
        return CoreString(); // names no file, like the empty path
    if (IsAbsolutePath(path))
        return CoreString(path);
    // Only the tilde is replaced and the slash after it is kept: with the home "/home/u",
    // "~/Saves" becomes "/home/u/Saves".
    if (path[0] == '~')
    {
        CoreString result(HomeDirectory());
        result += path + 1;
        return result;
    }
    return AppendPathComponent(FileSystem::GetCurrentDirectory(), path);
}

bool LocalFileSystemPosix::IsAbsolutePath(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// Backslashes count as separators and trailing ones are dropped: "a/b/" and "a\b" both give "a".
// "/x" succeeds with an empty parent, while "x" and "/" return false and leave `parent` untouched.
bool LocalFileSystemPosix::GetParentDirectory(const char* path, CoreString& parent)
{
    CoreString copy(path);
    for (char& c : copy)
    {
        if (c == '\\')
            c = '/';
    }
    while (!copy.empty() && copy.back() == '/')
        copy.pop_back();
    size_t slash = copy.rfind('/');
    if (slash == CoreString::npos)
        return false;
    parent = copy.substr(0, slash);
    return true;
}

bool LocalFileSystemPosix::IsDirectory(const FileEntry& entry)
{
    struct stat info;
    return StatPath(entry.Path(), info) && S_ISDIR(info.st_mode);
}

bool LocalFileSystemPosix::IsSymLink(const FileEntry& entry)
{
    struct stat info;
    return lstat(entry.Path(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool LocalFileSystemPosix::IsPrivateDirectory(const FileEntry& entry, CoreString& reason)
{
    std::string fault;
    if (IsPrivateFolder(entry.Path(), fault))
        return true;
    reason = fault.c_str();
    return false;
}

FileModificationTime LocalFileSystemPosix::GetModificationTime(const FileEntry& entry)
{
    FileModificationTime time;
    struct stat info;
    if (StatPath(entry.Path(), info))
        time.FromTime(int64_t(info.st_mtime));
    return time;
}

// Only plain files hold locks: opening a FIFO to probe it would wait for a writer, and a link
// would probe some file elsewhere.
bool LocalFileSystemPosix::IsLocked(const FileEntry& entry)
{
    struct stat info;
    if (lstat(entry.Path(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
    {
        std::set<CoreString> contents;
        // A folder that cannot be listed may hold a locked file: eviction must keep it.
        if (!GetFolderContents(entry.Path(), kEnumerateSkipLinksAndSpecialFiles, contents))
            return true;
        for (const CoreString& path : contents)
        {
            if (IsPathLocked(path.c_str()))
                return true;
        }
        return false;
    }
    if (!S_ISREG(info.st_mode))
        return false;

    // The path may have changed since lstat: O_NOFOLLOW refuses a link put in its place, and
    // O_NONBLOCK keeps a FIFO from stalling the call. A file that cannot be opened counts as
    // locked.
    const int descriptor = open(entry.Path(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return true;
    // The probe tries to take the exclusive lock, which fails while anyone holds even a shared
    // one. flock ties locks to the open file and not to the process, so a lock taken through
    // another entry of this program counts too.
    const bool lockedElsewhere = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    flock(descriptor, LOCK_UN | LOCK_NB);
    close(descriptor);
    return lockedElsewhere;
}

bool LocalFileSystemPosix::SetFlags(FileEntry&, uint32_t, uint32_t)
{
    return true;
}

bool LocalFileSystemPosix::CreateFile(FileEntry& entry)
{
    // A file that already exists is emptied, not refused.
    FILE* file = OpenCreatingStream(entry.Path(), O_WRONLY | O_TRUNC, "w");
    if (file == nullptr)
    {
        entry.SetLastError(ErrorFromErrno(errno));
        return false;
    }
    fclose(file);
    return true;
}

bool LocalFileSystemPosix::CreateDirectory(FileEntry& entry)
{
    // An existing folder is a failure too: EEXIST becomes kFileErrorOther.
    if (mkdir(entry.Path(), 0700) == 0)
        return true;
    entry.SetLastError(ErrorFromErrno(errno));
    return false;
}

bool LocalFileSystemPosix::Delete(FileEntry& entry, bool recursive)
{
    struct stat info;
    int error = 0;
    // lstat does not follow a final link, so a link to a folder takes the unlink branch and the
    // folder it names stays.
    if (lstat(entry.Path(), &info) != 0)
        error = errno;
    else if (!S_ISDIR(info.st_mode))
        error = unlink(entry.Path()) == 0 ? 0 : errno;
    else if (!recursive)
        error = rmdir(entry.Path()) == 0 ? 0 : errno;
    else
    {
        // Below the named folder everything goes through descriptors, so a link swapped in
        // while the tree is removed is removed itself, not followed.
        CoreString folder(entry.Path());
        // Trailing slashes would leave an empty name after the split. "/a/b/" becomes parent "/a"
        // and name "b"; "/x" gives "/" and "x"; "x" gives "." and "x".
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const size_t slash = folder.rfind('/');
        const CoreString parent = slash == CoreString::npos ? CoreString(".") : slash == 0 ? CoreString("/") : folder.substr(0, slash);
        const CoreString name = slash == CoreString::npos ? folder : folder.substr(slash + 1);
        const int parentDescriptor = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        FileSystem* fileSystem = GetFileSystem();
        // The handler of the top folder is the yardstick: below it, RemoveTreeAt notices paths
        // that belong to another handler. Without a front the comparison is skipped.
        FileSystemHandler* owner = fileSystem != nullptr ? fileSystem->HandlerForPath(folder.c_str()) : nullptr;
        if (parentDescriptor < 0)
            error = errno;
        else
        {
            RemoveTreeAt(parentDescriptor, name.c_str(), folder, owner, error);
            close(parentDescriptor);
        }
    }
    if (error != 0)
        entry.SetLastError(ErrorFromErrno(error));
    return error == 0;
}

bool LocalFileSystemPosix::RemoveTreeAt(
    int parent, const char* name, CoreString& path, FileSystemHandler* owner, int& error)
{
    // Keeps the first error and ignores later ones, such as "not empty" for a folder whose child
    // could not be removed. It reads errno, so it must run before any call that may change it.
    auto failed = [&error] {
        if (error == 0)
            error = errno != 0 ? errno : EIO;
        return false;
    };
    if (FileSystem* fileSystem = GetFileSystem(); owner != nullptr && fileSystem != nullptr)
    {
        // A handler may be mounted somewhere inside the tree. Its part is deleted through that
        // handler, because the calls below see just what the device holds.
        if (FileSystemHandler* handler = fileSystem->HandlerForPath(path.c_str()); handler != owner)
        {
            FileEntry served(path.c_str());
            if (served.Delete(true))
                return true;
            // `error` carries errno values, so the handler's own code is turned back into one.
            errno = served.GetLastError() == kFileErrorAccessDenied ? EACCES : EIO;
            return failed();
        }
    }
    struct stat info;
    if (fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return failed();
    if (!S_ISDIR(info.st_mode))
        return unlinkat(parent, name, 0) == 0 || failed();
    // If a link has replaced the folder since fstatat, O_NOFOLLOW makes the open fail and nothing
    // behind the link is touched.
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return failed();
    DIR* listing = fdopendir(folder);
    if (listing == nullptr)
    {
        failed();
        close(folder);
        return false;
    }
    // The names are collected before anything is removed, because POSIX leaves open what readdir
    // returns while the folder changes.
    dynamic_array<CoreString> names(kMemFile);
    while (struct dirent* item = readdir(listing))
    {
        if (strcmp(item->d_name, ".") != 0 && strcmp(item->d_name, "..") != 0)
            names.emplace_back(item->d_name);
    }
    bool complete = true;
    const size_t pathLength = path.size();
    for (const CoreString& child : names)
    {
        path += '/';
        path += child;
        // The &= does not short-circuit, so the remaining children are removed even after one
        // fails. `path` is lengthened and cut back around each call: "/d" becomes "/d/a", then
        // "/d" again.
        complete &= RemoveTreeAt(dirfd(listing), child.c_str(), path, owner, error);
        path.resize(pathLength);
    }
    // The children were reached through this listing's descriptor, so it is closed only now.
    // fdopendir took over `folder`, so closedir closes that as well.
    closedir(listing);
    if (unlinkat(parent, name, AT_REMOVEDIR) != 0)
        return failed();
    return complete;
}

bool LocalFileSystemPosix::DeleteRecursive(FileEntry& entry)
{
    return Delete(entry, true);
}

bool LocalFileSystemPosix::ResolveLink(const FileEntry& entry, FileEntry& target)
{
    if (!IsSymLink(entry))
    {
        target.Set(entry.Path());
        return true;
    }
    char buffer[1024];
    ssize_t length = readlink(entry.Path(), buffer, sizeof(buffer));
    // readlink adds no terminator and cuts silently. A result that fills all 1,024 bytes may be
    // cut and is refused; up to 1,023 leave room for the zero.
    if (length < 0 || size_t(length) > sizeof(buffer) - 1)
        return false;
    buffer[length] = '\0';
    target.Set(buffer);
    return true;
}

// The lock lives on the entry's open stream: locking opens the file if needed, and unlocking also
// closes it. A refused lock closes the entry as well, even if it was open before the call.
bool LocalFileSystemPosix::Lock(FileEntry& entry, int operation)
{
    if (operation == kFileUnlock)
    {
        FILE* file = StreamOf(entry);
        if (file == nullptr || flock(fileno(file), LOCK_UN | LOCK_NB) != 0)
            return false;
        return Close(entry);
    }
    if (operation != kFileLockShared && operation != kFileLockExclusive)
        return false;
    if (StreamOf(entry) == nullptr && !Open(entry, kFileOpenReadWrite, 1))
        return false;
    int lockOperation = operation == kFileLockShared ? LOCK_SH : LOCK_EX;
    if (flock(fileno(StreamOf(entry)), lockOperation | LOCK_NB) == 0)
        return true;
    entry.SetLastError(ErrorFromErrno(errno));
    // Close sets the last error to its own result, so the reason of the refusal is saved and put
    // back.
    FileError error = entry.GetLastError();
    Close(entry);
    entry.SetLastError(error);
    return false;
}

bool LocalFileSystemPosix::Copy(FileEntry& from, FileEntry& to)
{
    return CopyFileContents(from, to);
}

bool LocalFileSystemPosix::Move(FileEntry& from, FileEntry& to)
{
    CoreString fromPath = ToAbsolutePath(from.Path());
    CoreString toPath = ToAbsolutePath(to.Path());
    // rename replaces an existing file at the target and cannot cross file systems; that case
    // arrives as kFileErrorDifferentFileSystem, so a caller can tell it from other failures.
    from.SetLastError(rename(fromPath.c_str(), toPath.c_str()) == 0 ? kFileErrorNone : ErrorFromErrno(errno));
    return from.GetLastError() == kFileErrorNone;
}

bool LocalFileSystemPosix::Enumerate(
    const FileEntry& directory, dynamic_array<FileEntryInfo>& out, bool recursive, void*, uint32_t filter)
{
    dynamic_array<DirectoryIdentity> ancestors(kMemFile);
    return EnumerateDirectory(directory.Path(), out, recursive, filter, ancestors);
}

// Recursive listings follow links to directories, unless the filter leaves links out; the
// identities of the directories being listed keep a link back to one of them from looping.
bool LocalFileSystemPosix::EnumerateDirectory(const char* path, dynamic_array<FileEntryInfo>& out, bool recursive,
    uint32_t filter, dynamic_array<DirectoryIdentity>& ancestors)
{
    const bool plainOnly = (filter & kEnumerateSkipLinksAndSpecialFiles) != 0;
    // With links left out, O_NOFOLLOW applies to the starting path as well: a link to a folder is
    // not opened and the listing fails.
    const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (plainOnly ? O_NOFOLLOW : 0));
    DIR* directory = descriptor >= 0 ? fdopendir(descriptor) : nullptr;
    if (directory == nullptr)
    {
        if (descriptor >= 0)
            close(descriptor);
        return false;
    }

    struct stat directoryInfo;
    // Something is pushed in either case, because the pop at the end must match it.
    if (fstat(dirfd(directory), &directoryInfo) == 0)
        ancestors.push_back(DirectoryIdentity {uint64_t(directoryInfo.st_dev), uint64_t(directoryInfo.st_ino)});
    else
        ancestors.push_back(DirectoryIdentity {0, 0});

    CoreString prefix(path);
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    size_t prefixLength = prefix.size();

    bool complete = true;
    while (struct dirent* item = readdir(directory))
    {
        const char* name = item->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        prefix.resize(prefixLength);
        prefix += name;

        struct stat info;
        // Without the plain-only bit links are followed. A link whose target is missing has no
        // info and is still listed, as a non-directory with a default time.
        bool haveInfo = plainOnly ? fstatat(dirfd(directory), name, &info, AT_SYMLINK_NOFOLLOW) == 0
                                  : StatPath(prefix.c_str(), info);
        if (plainOnly && (!haveInfo || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))))
            continue;
        bool isDirectory = haveInfo && S_ISDIR(info.st_mode);
        bool hidden = name[0] == '.';
        FileModificationTime time;
        if (haveInfo)
            time.FromTime(int64_t(info.st_mtime));
        // A folder dropped here is not entered either, so nothing below it is listed.
        if (IsFilteredOut(name, isDirectory, hidden, filter))
            continue;

        FileEntryInfo& entryInfo = out.emplace_back();
        if (!FillEntryInfo(entryInfo, std::string_view(prefix), isDirectory, hidden, time))
        {
            // A cut path would name some other file; leave it out and say the listing is short.
            out.pop_back();
            char message[192];
            snprintf(message, sizeof(message),
                "Skipped a directory entry whose path is longer than %zu bytes in '%.64s'", kFilePathMaxLength, path);
            WriteLogEntry(message, 0, "", 0, kLogModeError | kLogModeEngineError, 0);
            complete = false;
            continue;
        }

        if (recursive && isDirectory)
        {
            // Suppose "/a/b/up" links to "/a": it is listed, but its device and inode match the
            // ancestor "/a", so it is not entered. Two links to one folder that is not an ancestor
            // are both followed.
            bool isAncestor = false;
            for (const DirectoryIdentity& ancestor : ancestors)
                isAncestor |= ancestor.device == uint64_t(info.st_dev) && ancestor.inode == uint64_t(info.st_ino);
            if (isAncestor)
                continue;
            // A subfolder that cannot be opened, or whose listing is short, ends this listing too.
            // Records appended so far stay in `out`.
            if (!EnumerateDirectory(prefix.c_str(), out, recursive, filter, ancestors))
            {
                complete = false;
                break;
            }
        }
    }
    closedir(directory);
    ancestors.pop_back();
    return complete;
}

bool LocalFileSystemPosix::Exists(const FileEntry& entry)
{
    // access follows links, so a link with a missing target does not exist here although IsSymLink
    // is true for it.
    return access(entry.Path(), F_OK) == 0;
}

CoreString LocalFileSystemPosix::GetApplicationPath()
{
    // The application, data and managed folders are derived from this virtual call, so overriding
    // it moves all three.
    return CoreString();
}

CoreString LocalFileSystemPosix::GetApplicationFolder()
{
    return RemoveLastPathComponent(GetApplicationPath());
}

CoreString LocalFileSystemPosix::GetManagedFolder()
{
    return AppendPathComponent(GetDataFolder(), "Managed");
}

CoreString LocalFileSystemPosix::GetDataFolder()
{
    return AppendPathComponent(GetApplicationFolder(), "Data");
}

CoreString LocalFileSystemPosix::GetCachesFolder()
{
    CoreString userData = GetUserDataFolder();
    // Without this test an empty user folder would yield "/Caches" at the root of the file system.
    if (userData.empty())
        return CoreString();
    CoreString caches = userData + "/" + "Caches";
    ::CreateDirectory(caches.c_str());
    return caches;
}

CoreString LocalFileSystemPosix::GetUserDataFolder()
{
    return GetUserConfigFolder();
}

CoreString LocalFileSystemPosix::GetUserConfigFolder()
{
    // Read from the environment on each call; unlike HomeDirectory it has no fallback to the user
    // database, so a missing or empty HOME gives an empty path.
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return CoreString();
    CoreString folder = AppendPathComponent(home, ".config/radir3d");
    struct stat info;
    if (!StatPath(folder.c_str(), info) || !S_ISDIR(info.st_mode))
    {
        PrintToConsole("Creating user config folder: %s\n", folder.c_str());
        mkdir(folder.c_str(), 0700);
    }
    return folder;
}

CoreString LocalFileSystemPosix::LastErrorText()
{
    return CoreString();
}

int LocalFileSystemPosix::ReservedLocalQuery()
{
    return 0;
}

bool LocalFileSystemPosix::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    struct statvfs info;
    if (statvfs(path, &info) != 0)
    {
        PrintToConsole("statvfs failed with errno=%d; path was %s\n", errno, path);
        return false;
    }
    // Counts the blocks open to ordinary users: 1,000 blocks of 4,096 bytes give 4,096,000. Both
    // factors are widened first, so the product is not computed in a narrower type. On failure
    // `bytes` is left as it was.
    bytes = uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
    return true;
}
