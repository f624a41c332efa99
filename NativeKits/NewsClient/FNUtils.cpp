#include "NativeKits/NewsClient/FNUtils.h"

#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/URLComponents.h"

bool FNUtils::checkAppInstalled(const std::string& gameKey)
{
    const auto& schemes = FernNewsClient::internal().publishedGamesSchemes();
    const auto found = schemes.find(gameKey);
    if (found == schemes.end() || !found->second.has_value())
        return false;
    const std::string address = *found->second + "://test";
    const std::optional<URLComponents> parts = URLComponents::Parse(address);
    if (!parts.has_value() || parts->scheme.empty())
        return false;
    return PlatformCanOpenURL(address.c_str());
}

std::optional<std::string> FNUtils::newsBundle()
{
    std::string path = BundlePathForResource("FernNewsResources", "bundle");
    if (path.empty())
        return std::nullopt;
    return path;
}
