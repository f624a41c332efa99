#include "Platform/System/PrivateFiles.h"

#include <cerrno>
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
