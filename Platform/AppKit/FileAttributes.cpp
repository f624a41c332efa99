/*
 * Wraps the system's extended attribute calls, putting one prefix before each name so that set,
 * remove and get agree on it.
 */
#include "Platform/AppKit/FileAttributes.h"

#include <sys/xattr.h>

namespace
{
std::string UserAttributeName(const char* name)
{
    return std::string("user.") + name;
}
} // namespace

bool SetFileExtendedAttribute(const char* path, const char* name, const void* value, size_t size)
{
    return setxattr(path, UserAttributeName(name).c_str(), value, size, 0) == 0;
}

bool RemoveFileExtendedAttribute(const char* path, const char* name)
{
    return removexattr(path, UserAttributeName(name).c_str()) == 0;
}

bool GetFileExtendedAttribute(const char* path, const char* name, std::string& value)
{
    char buffer[256];
    // A value longer than the buffer makes the call fail, so it reads as missing.
    const ssize_t size = getxattr(path, UserAttributeName(name).c_str(), buffer, sizeof(buffer));
    if (size < 0)
        return false;
    // Taken by length, as the value has no terminator and may hold zero bytes.
    value.assign(buffer, size_t(size));
    return true;
}
