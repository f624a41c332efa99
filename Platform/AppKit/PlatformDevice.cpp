#include "Platform/AppKit/PlatformDevice.h"

namespace
{
std::string gSystemVersion = "9.3";
std::string gMainBundlePath;
} // namespace

std::string GetSystemVersion()
{
    return gSystemVersion;
}

void SetSystemVersion(const std::string& version)
{
    gSystemVersion = version;
}

std::string GetMainBundlePath()
{
    return gMainBundlePath;
}

void SetMainBundlePath(const std::string& path)
{
    gMainBundlePath = path;
}
