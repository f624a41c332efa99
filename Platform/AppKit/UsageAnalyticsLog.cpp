/*
 * Builds each event as a complete line in memory, then opens the log, appends the line and closes
 * it again, so no file stays open between events. A failure at any step makes the call answer
 * false.
 */
#include "Platform/AppKit/UsageAnalyticsLog.h"

#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/System/PrivateFiles.h"

#include <cstdio>
#include <filesystem>

std::string GetUsageAnalyticsPath()
{
    // Without this check an unknown folder would turn into a path at the file system root.
    const std::string library = GetLibraryPath();
    return library.empty() ? std::string() : library + "/analytics.jsonl";
}

std::string QuoteJsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        // Unsigned, so UTF-8 bytes above 0x7F are copied through instead of counting as control
        // characters.
        const auto unit = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
            quoted += c;
        }
        else if (unit < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", unit);
            quoted += escaped;
        }
        else
        {
            quoted += c;
        }
    }
    return quoted + "\"";
}

bool LogUsageEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters)
{
    const std::string path = GetUsageAnalyticsPath();
    if (path.empty())
        return false;
    if (!CreatePrivateFolders(std::filesystem::path(path).parent_path().string()))
        return false;
    std::string line = "{\"event\":" + QuoteJsonString(name) + ",\"parameters\":{";
    for (size_t i = 0; i < parameters.size(); ++i)
        line
            += (i == 0 ? "" : ",") + QuoteJsonString(parameters[i].first) + ":" + QuoteJsonString(parameters[i].second);
    line += "}}\n";
    FILE* out = OpenPrivateFileForAppending(path);
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    // Closing comes first in the expression so that it happens even after a short write. Buffered
    // data may fail to reach the file only here.
    return std::fclose(out) == 0 && written;
}
