#pragma once

#include <optional>
#include <string>

// Small lookups of the news client.
class FNUtils
{
public:
    // Whether the published game of that key is installed: some application opens
    // "<its scheme>://test".
    static bool checkAppInstalled(const std::string& gameKey);
    // The client's resource bundle, "FernNewsResources.bundle" of the main bundle; none when the
    // bundle lacks it.
    static std::optional<std::string> newsBundle();
    // Whether the client may open a link the service gave: only a web page or the store, since a
    // scheme of another application would let the answer start it with arguments of its choosing.
    // A refused link is logged.
    static bool mayOpenLink(const std::string& address);
    // Whether an address from the service is one the client fetches: http or https only, so that
    // an answer cannot make the client copy a local file ("file://...").
    static bool isWebAddress(const std::string& address);
    // A text that is there and not empty, as buttons need one.
    static bool hasText(const std::optional<std::string>& text) { return text.has_value() && !text->empty(); }
};
