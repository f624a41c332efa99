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
    // A text that is there and not empty, as buttons need one.
    static bool hasText(const std::optional<std::string>& text) { return text.has_value() && !text->empty(); }
};
