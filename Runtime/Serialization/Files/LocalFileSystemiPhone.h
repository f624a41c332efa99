#pragma once

#include "Runtime/Serialization/Files/LocalFileSystemPosix.h"

// The device handler the front creates: the POSIX handler with the folder queries and the backup
// flags answered by the host. The host installs its services at start-up; until it does, the
// queries answer as the POSIX handler does.
class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    struct HostServices
    {
        const char* (*getBundlePath)();
        const char* (*getCachesPath)();
        // (path, mask, values) -> whether the backup exclusion could be applied.
        bool (*applyBackupFileFlags)(const char* path, uint32_t mask, uint32_t values);
    };

    // Installed once by the host before the engine touches files; null members stay unanswered.
    static void SetHostServices(const HostServices& services);

    bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values) override;
    CoreString GetApplicationPath() override;
    CoreString GetApplicationFolder() override;
    CoreString GetCachesFolder() override;
};
