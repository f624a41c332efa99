#include "Runtime/CoreServices/Paths/DirectoryCreation.h"

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Paths/PathNames.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace
{
bool LocalIsDirectory(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool LocalExists(const char* path)
{
    struct stat info;
    return lstat(path, &info) == 0;
}

bool LocalCreateDirectory(const char* path)
{
    if (mkdir(path, 0755) == 0)
        return true;
    // Someone else may have created it meanwhile.
    return errno == EEXIST && LocalIsDirectory(path);
}

const DirectoryOperations kLocalDirectoryOperations = {&LocalIsDirectory, &LocalExists, &LocalCreateDirectory};
std::atomic<const DirectoryOperations*> gDirectoryOperations {&kLocalDirectoryOperations};

const DirectoryOperations& Operations()
{
    return *gDirectoryOperations.load(std::memory_order_acquire);
}
} // namespace

void SetDirectoryOperations(const DirectoryOperations* operations)
{
    gDirectoryOperations.store(operations != nullptr ? operations : &kLocalDirectoryOperations, std::memory_order_release);
}

bool IsDirectoryAt(std::string_view path)
{
    return !path.empty() && Operations().isDirectory(CoreString(path).c_str());
}

bool ExistsAt(std::string_view path)
{
    return !path.empty() && Operations().exists(CoreString(path).c_str());
}

bool CreateSingleDirectory(std::string_view path)
{
    return !path.empty() && Operations().createDirectory(CoreString(path).c_str());
}

bool CreateDirectoryRecursive(std::string_view path)
{
    if (path.empty() || IsDirectoryAt(path))
        return true;
    const DirectoryOperations& operations = Operations();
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
    dynamic_array<size_t> missing(kMemString);
    for (std::string_view current = path; !current.empty() && !atPrefix(current.size(), operations.isDirectory);
         current = RemoveLastPathComponentView(current))
        missing.push_back(current.size());
    for (size_t i = missing.size(); i-- > 0;)
    {
        const bool created = atPrefix(missing[i],
            [&operations](const char* prefix)
            {
                if (operations.exists(prefix))
                    return false; // a file (or anything but a folder) stands in the way
                return operations.createDirectory(prefix);
            });
        if (!created)
            return false;
    }
    return true;
}
