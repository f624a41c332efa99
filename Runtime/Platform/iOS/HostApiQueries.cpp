/*
 * Answers host queries about the system, the processor and advertising, and computes MD5 digests,
 * by forwarding to platform functions; the two descriptions assembled here live in function
 * statics, so their pointers stay valid after the call returns.
 */
#include "Runtime/Platform/iOS/HostApi.h"

#include "Platform/System/Digest.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"

#include <string>

#include <sys/utsname.h>

static_assert(kMD5DigestLength == 16);

const char* HostApiGetOSDescription()
{
    // The next call reassigns this string, so a caller that keeps the text must copy it. A null
    // name or version counts as empty, but the joining space stays.
    static std::string description;
    const char* name = GetSystemName();
    const char* version = GetSystemVersion();
    description = std::string(name != nullptr ? name : "") + " " + (version != nullptr ? version : "");
    return description.c_str();
}

const char* HostApiGetCPUName()
{
    static std::string cpuName;
    utsname names {};
    // A failed uname and an empty machine field both give UNKNOWN, so the result is never an empty
    // string.
    cpuName = uname(&names) != 0 || names.machine[0] == '\0' ? "UNKNOWN" : names.machine;
    return cpuName.c_str();
}

int HostApiGetSystemLanguage()
{
    return GetSystemLanguage();
}

int HostApiMD5(const void* data, size_t length, uint8_t digest[16])
{
    ComputeMD5Digest(data, length, digest);
    return 1;
}

void HostApiGetAdvertisingInfo(const char** identifier, bool* trackingEnabled)
{
    if (identifier != nullptr)
        *identifier = GetAdvertisingIdentifier();
    if (trackingEnabled != nullptr)
        *trackingEnabled = IsAdvertisingTrackingEnabled();
}

const char* HostApiGetLaunchStoryboardName()
{
    return GetLaunchStoryboardName();
}
