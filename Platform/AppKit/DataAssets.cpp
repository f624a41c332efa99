/*
 * Maps an asset name to a regular file in the bundle and reads it whole, after the name check has
 * kept it inside the assets folder.
 */
#include "Platform/AppKit/DataAssets.h"

#include "Platform/AppKit/PlatformDevice.h"

#include <cstdio>
#include <sys/stat.h>

bool IsValidDataAssetName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    // Running to at == size catches a trailing slash: "a/" gives "a", then an empty component at
    // 2, and is refused.
    for (size_t at = 0; at <= name.size();)
    {
        size_t end = name.find('/', at);
        if (end == std::string::npos)
            end = name.size();
        const std::string_view component(name.data() + at, end - at);
        if (component.empty() || component == "." || component == "..")
            return false;
        at = end + 1;
    }
    // A zero byte would cut the path short at c_str().
    return name.find('\0') == std::string::npos;
}

bool LoadDataAsset(const std::string& name, std::vector<uint8_t>& bytes)
{
    const std::string bundle = GetMainBundlePath();
    if (bundle.empty() || !IsValidDataAssetName(name))
        return false;
    const std::string path = bundle + "/Assets/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.resize(size_t(info.st_size));
    const size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A short read counts as failure, though the vector has already been resized.
    return read == bytes.size();
}
