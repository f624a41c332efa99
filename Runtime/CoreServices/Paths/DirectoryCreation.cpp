#include "Runtime/CoreServices/Paths/DirectoryCreation.h"

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Paths/PathNames.h"

#include <cerrno>
#include <sys/stat.h>

bool IsDirectoryAt(std::string_view path)
{
    struct stat info;
    return !path.empty() && stat(CoreString(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ExistsAt(std::string_view path)
{
    struct stat info;
    return !path.empty() && lstat(CoreString(path).c_str(), &info) == 0;
}

bool CreateSingleDirectory(std::string_view path)
{
    if (mkdir(CoreString(path).c_str(), 0755) == 0)
        return true;
    // Someone else may have created it meanwhile.
    return errno == EEXIST && IsDirectoryAt(path);
}

bool CreateDirectoryRecursive(std::string_view path)
{
    if (path.empty() || IsDirectoryAt(path))
        return true;
    // Walk up to the nearest existing folder, then create downwards. Every ancestor is a prefix
    // of the path, so one buffer serves all of them (cut with a temporary NUL), and nothing
    // recurses: a path of very many components neither copies itself per level nor exhausts
    // the stack.
    CoreString buffer(path);
    auto atPrefix = [&buffer](size_t length, auto&& query)
    {
        const char saved = buffer[length];
        buffer[length] = '\0';
        const bool result = query(buffer.c_str());
        buffer[length] = saved;
        return result;
    };
    auto isDirectory = [](const char* p)
    {
        struct stat info;
        return stat(p, &info) == 0 && S_ISDIR(info.st_mode);
    };
    dynamic_array<size_t> missing(kMemString);
    for (std::string_view current = path; !current.empty() && !atPrefix(current.size(), isDirectory);
         current = RemoveLastPathComponentView(current))
        missing.push_back(current.size());
    for (size_t i = missing.size(); i-- > 0;)
    {
        const bool created = atPrefix(missing[i],
            [](const char* p)
            {
                struct stat info;
                if (lstat(p, &info) == 0)
                    return false; // a file (or anything but a folder) stands in the way
                return mkdir(p, 0755) == 0 || (errno == EEXIST && stat(p, &info) == 0 && S_ISDIR(info.st_mode));
            });
        if (!created)
            return false;
    }
    return true;
}
