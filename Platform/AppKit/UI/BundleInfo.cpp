/*
 * Answers lookups from an in-memory table of information values and finds resources by testing for
 * files under the main bundle path. Each table entry is either a text or an array, and a getter of
 * the other kind treats it as absent. The text conversions work on a string the caller has already
 * fetched and do not touch the table. Resource lookups check the disk on each call, so nothing is
 * cached.
 */
#include "Platform/AppKit/UI/BundleInfo.h"

#include "Platform/AppKit/DataAssets.h"
#include "Platform/AppKit/PlatformDevice.h"

#include <cstdlib>
#include <map>
#include <sys/stat.h>

namespace
{
struct BundleInfoValue
{
    std::string text;
    std::vector<std::string> array;
    bool isArray = false;
};

// The local static is built on first use, so the table is ready even when another file's static
// initialiser asks for it.
std::map<std::string, BundleInfoValue>& BundleInfoValues()
{
    static std::map<std::string, BundleInfoValue> values;
    return values;
}

// A directory with the requested name does not count; only a regular file does.
bool IsBundleFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

std::optional<std::string> GetBundleInfoString(const std::string& key)
{
    const auto found = BundleInfoValues().find(key);
    if (found == BundleInfoValues().end() || found->second.isArray)
        return std::nullopt;
    return found->second.text;
}

// An empty result can mean an absent key, a text value or an array with no elements;
// HasBundleInfoValue tells the first from the others.
std::vector<std::string> GetBundleInfoArray(const std::string& key)
{
    const auto found = BundleInfoValues().find(key);
    if (found == BundleInfoValues().end() || !found->second.isArray)
        return {};
    return found->second.array;
}

bool HasBundleInfoValue(const std::string& key)
{
    return BundleInfoValues().count(key) != 0;
}

// Replaces the whole entry, so a key that held an array reads as text afterwards.
void SetBundleInfoString(const std::string& key, const std::string& value)
{
    BundleInfoValues()[key] = BundleInfoValue {value, {}, false};
}

void SetBundleInfoArray(const std::string& key, const std::vector<std::string>& values)
{
    BundleInfoValues()[key] = BundleInfoValue {std::string(), values, true};
}

void ClearBundleInfo()
{
    BundleInfoValues().clear();
}

bool BundleInfoTextAsBool(const std::string& text)
{
    // The words match case-sensitively: "YES" is true here, while "yes" falls through to the
    // number, gives 0 and is false. "12" is true.
    if (text == "YES" || text == "true" || text == "Y" || text == "y")
        return true;
    return BundleInfoTextAsInt(text) != 0;
}

int BundleInfoTextAsInt(const std::string& text)
{
    // Parsing stops at the first character that is not a digit, so "42px" gives 42.
    return int(std::strtol(text.c_str(), nullptr, 10));
}

std::string BundlePathForResource(const std::string& name, const std::string& type)
{
    const std::string bundle = GetMainBundlePath();
    // An empty type adds no dot, which lets callers pass a full file name: "icon" with "png" and
    // "icon.png" with "" both give "icon.png".
    const std::string file = type.empty() ? name : name + "." + type;
    if (bundle.empty() || file.find('/') != std::string::npos || !IsValidDataAssetName(file))
        return std::string();
    const std::string path = bundle + "/" + file;
    return IsBundleFile(path) ? path : std::string();
}

bool CatalogHasImage(const std::string& name)
{
    const std::string bundle = GetMainBundlePath();
    const std::string file = name + ".png";
    if (bundle.empty() || name.find('/') != std::string::npos || !IsValidDataAssetName(file))
        return false;
    return IsBundleFile(bundle + "/Assets/" + file);
}
