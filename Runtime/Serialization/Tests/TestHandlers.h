#pragma once

#include "Runtime/Serialization/Files/FileEntry.h"
#include "Runtime/Serialization/Files/LocalFileSystemPosix.h"

#include <atomic>
#include <cstring>
#include <string>

// A device handler that claims the paths containing a marker and counts what it is asked.
class ClaimingHandler : public LocalFileSystemPosix
{
public:
    explicit ClaimingHandler(std::string marker)
        : m_Marker(std::move(marker))
    {
    }

    bool Handles(const char* path) const override { return strstr(path, m_Marker.c_str()) != nullptr; }
    bool Open(FileEntry& entry, int mode, uint32_t option) override
    {
        ++opens;
        return LocalFileSystemPosix::Open(entry, mode, option);
    }
    bool Close(FileEntry& entry) override
    {
        ++closes;
        return LocalFileSystemPosix::Close(entry);
    }

    std::atomic<int> opens {0};
    std::atomic<int> closes {0};

private:
    std::string m_Marker;
};

// The device as if every folder named "deviceA" or "deviceB" were its own file system: a rename
// between the two fails with EXDEV, as between two mounted disks.
class TwoDeviceHandler : public ClaimingHandler
{
public:
    using ClaimingHandler::ClaimingHandler;

    bool Move(FileEntry& from, FileEntry& to) override
    {
        if (DeviceOf(from.Path()) != DeviceOf(to.Path()))
        {
            from.SetLastError(kFileErrorDifferentFileSystem);
            return false;
        }
        return LocalFileSystemPosix::Move(from, to);
    }

private:
    static char DeviceOf(const char* path)
    {
        const char* device = strstr(path, "/device");
        return device != nullptr ? device[7] : '?';
    }
};
