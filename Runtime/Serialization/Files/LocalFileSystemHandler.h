/*
 * Extends the path interface with questions that only the device can answer, such as where the
 * application and user folders lie. All are pure virtual, so a concrete device handler must answer
 * each one.
 */
#pragma once

#include "Runtime/Serialization/Files/FileSystemHandler.h"

// The handler of the device's own files adds the folder queries.
class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual CoreString GetApplicationPath() = 0;
    virtual CoreString GetApplicationFolder() = 0;
    virtual CoreString GetManagedFolder() = 0;
    virtual CoreString GetDataFolder() = 0;
    virtual CoreString GetCachesFolder() = 0;
    virtual CoreString GetUserDataFolder() = 0;
    virtual CoreString GetUserConfigFolder() = 0;
    virtual CoreString LastErrorText() = 0;
    virtual int ReservedLocalQuery() = 0;
    virtual bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) = 0;
};
