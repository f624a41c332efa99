#include "Platform/System/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Fills `buffer` from the descriptor: the bytes read, less than asked at the end of the file; -1 on
// an error.
ssize_t ReadFully(int descriptor, char* buffer, size_t length)
{
    size_t done = 0;
    while (done < length)
    {
        const ssize_t got = read(descriptor, buffer + done, length - done);
        if (got == 0)
            break;
        if (got < 0 && errno != EINTR)
            return -1;
        if (got > 0)
            done += size_t(got);
    }
    return ssize_t(done);
}

template<typename Bytes> bool ReadInto(const std::string& path, Bytes& bytes)
{
    bytes.clear();
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The size the file has now in one read; past it, in blocks until the end: a file may grow
    // meanwhile, and some (/proc) tell no size at all.
    struct stat info;
    bool ok = fstat(descriptor, &info) == 0;
    bool atEnd = false;
    if (ok && info.st_size > 0)
    {
        bytes.resize(size_t(info.st_size));
        const ssize_t got = ReadFully(descriptor, bytes.data(), bytes.size());
        ok = got >= 0;
        atEnd = ok && size_t(got) < bytes.size();
        if (atEnd)
            bytes.resize(size_t(got));
    }
    char block[16384];
    while (ok && !atEnd)
    {
        const ssize_t got = ReadFully(descriptor, block, sizeof(block));
        ok = got >= 0;
        if (got > 0)
            bytes.insert(bytes.end(), block, block + got);
        atEnd = got < ssize_t(sizeof(block));
    }
    close(descriptor);
    if (!ok)
        bytes.clear();
    return ok;
}
} // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    return ReadInto(path, bytes);
}

bool ReadFileBytes(const std::string& path, std::vector<char>& bytes)
{
    return ReadInto(path, bytes);
}
