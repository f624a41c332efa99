#include "Platform/System/PrivateFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* OpenPrivateFileForWriting(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return nullptr;
    // The creation mode passes through the umask, and an existing file keeps its own mode.
    FILE* file = fchmod(descriptor, 0600) == 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr)
    {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

bool SyncAndCloseFile(FILE* file)
{
    const bool synced = fflush(file) == 0 && fsync(fileno(file)) == 0;
    return fclose(file) == 0 && synced;
}

bool CreatePrivateFolders(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !CreatePrivateFolders(path.substr(0, slash)))
        return false;
    if (mkdir(path.c_str(), 0700) != 0)
        return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    // mkdir's mode passes through the umask too.
    return chmod(path.c_str(), 0700) == 0;
}

std::string DurableTemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

bool SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    close(descriptor);
    return synced;
}

bool WritePrivateFileDurably(const std::string& path, const void* data, size_t size)
{
    const std::string temporary = DurableTemporaryPath(path);
    FILE* file = OpenPrivateFileForWriting(temporary);
    if (file == nullptr)
        return false;
    const bool written = size == 0 || fwrite(data, 1, size, file) == size;
    const bool synced = SyncAndCloseFile(file);
    if (!written || !synced || rename(temporary.c_str(), path.c_str()) != 0)
    {
        remove(temporary.c_str());
        return false;
    }
    const size_t slash = path.find_last_of('/');
    return SyncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}
