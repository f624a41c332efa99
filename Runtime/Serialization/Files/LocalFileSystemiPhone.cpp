/*
 * Answers folder queries and backup flags through function pointers supplied by the host. The
 * pointers sit in file-wide atomics, not in the handler, so one SetHostServices call serves every
 * handler object, and a later call takes effect from the next query.
 */
#include "Runtime/Serialization/Files/LocalFileSystemiPhone.h"

#include "Runtime/Serialization/Files/FileEntry.h"

#include <atomic>

namespace
{
std::atomic<const char* (*)()> s_GetBundlePath {nullptr};
std::atomic<const char* (*)()> s_GetCachesPath {nullptr};
std::atomic<bool (*)(const char*, uint32_t, uint32_t)> s_ApplyBackupFileFlags {nullptr};

CoreString HostText(const char* (*query)())
{
    const char* text = query != nullptr ? query() : nullptr;
    // A missing service and one that returns null both give empty text.
    return CoreString(text != nullptr ? text : "");
}
} // namespace

void LocalFileSystemiPhone::SetHostServices(const HostServices& services)
{
    s_GetBundlePath.store(services.getBundlePath);
    s_GetCachesPath.store(services.getCachesPath);
    s_ApplyBackupFileFlags.store(services.applyBackupFileFlags);
}

bool LocalFileSystemiPhone::SetFlags(FileEntry& entry, uint32_t mask, uint32_t values)
{
    auto apply = s_ApplyBackupFileFlags.load();
    // Testing and calling the same loaded copy keeps a concurrent install from changing the
    // pointer in between.
    if (apply == nullptr)
        return LocalFileSystemPosix::SetFlags(entry, mask, values);
    return apply(entry.Path(), mask, values);
}

CoreString LocalFileSystemiPhone::GetApplicationPath()
{
    return HostText(s_GetBundlePath.load());
}

CoreString LocalFileSystemiPhone::GetApplicationFolder()
{
    return GetApplicationPath();
}

CoreString LocalFileSystemiPhone::GetCachesFolder()
{
    return HostText(s_GetCachesPath.load());
}
