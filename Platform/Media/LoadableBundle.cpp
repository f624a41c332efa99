/*
 * Keeps an in-memory table of bundles by path, each with its class names and a loaded flag.
 * Registering adds an entry, loading and unloading only flip its flag, and class lookup scans just
 * the entries whose flag is set. A path that was not registered cannot be loaded.
 */
#include "Platform/Media/LoadableBundle.h"

#include <algorithm>
#include <map>

namespace
{
struct Bundle
{
    std::vector<std::string> classNames;
    bool loaded = false;
};

std::map<std::string, Bundle>& Bundles()
{
    static std::map<std::string, Bundle> s_Bundles;
    return s_Bundles;
}
} // namespace

void RegisterLoadableBundle(const std::string& path, std::vector<std::string> classNames)
{
    // Registering a path again replaces its names and leaves it unloaded, even if it was loaded
    // before.
    Bundles()[path] = Bundle {std::move(classNames), false};
}

void ResetLoadableBundlesForTests()
{
    Bundles().clear();
}

bool LoadBundle(const std::string& path)
{
    const auto it = Bundles().find(path);
    if (it == Bundles().end())
        return false;
    it->second.loaded = true;
    return true;
}

void UnloadBundle(const std::string& path)
{
    const auto it = Bundles().find(path);
    if (it != Bundles().end())
        it->second.loaded = false;
}

bool IsBundleLoaded(const std::string& path)
{
    const auto it = Bundles().find(path);
    return it != Bundles().end() && it->second.loaded;
}

bool LookUpBundleClass(const std::string& className)
{
    for (const auto& [path, bundle] : Bundles())
        if (bundle.loaded
            && std::find(bundle.classNames.begin(), bundle.classNames.end(), className) != bundle.classNames.end())
            return true;
    return false;
}
