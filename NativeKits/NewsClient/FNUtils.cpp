/*
 * Answers the client's questions about links, installed games and resources. The link checks
 * compare a lower-cased scheme against a short list of accepted ones, so an address that does not
 * parse is refused.
 */
#include "NativeKits/NewsClient/FNUtils.h"

#include "NativeKits/NewsClient/FNLog.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/URLComponents.h"

#include <cctype>

namespace
{
// The address's scheme in lower case; empty when it does not parse or has none.
std::string LowercaseScheme(const std::string& address)
{
    // Schemes ignore case, so "HTTPS" has to compare equal to "https".
    const std::optional<URLComponents> parts = URLComponents::Parse(address);
    std::string scheme = parts.has_value() ? parts->scheme : std::string();
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}
} // namespace

bool FNUtils::checkAppInstalled(const std::string& gameKey)
{
    const auto& schemes = FernNewsClient::internal().publishedGamesSchemes();
    const auto found = schemes.find(gameKey);
    // An unknown key and a game listed without a scheme both count as not installed.
    if (found == schemes.end() || !found->second.has_value())
        return false;
    const std::string address = *found->second + "://test";
    // Parsed before the platform is asked, so a stored scheme that does not form a proper address,
    // such as an empty one giving "://test", ends here.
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

bool FNUtils::mayOpenLink(const std::string& address)
{
    const std::string scheme = LowercaseScheme(address);
    if (scheme == "http" || scheme == "https" || scheme == "itms-apps")
        return true;
    FNLog("[FernNews] Not opening a link of the scheme \"%s\"", scheme.c_str());
    return false;
}

// Narrower than mayOpenLink(): an "itms-apps" address may be opened but not fetched.
bool FNUtils::isWebAddress(const std::string& address)
{
    const std::string scheme = LowercaseScheme(address);
    return scheme == "http" || scheme == "https";
}
