/*
 * Turns a value tree into JSON by depth-first recursion, appending each piece to one shared string
 * as it is reached. Failure at any depth returns false straight up through the callers and may
 * leave partial text behind, which the public function clears; the helpers therefore never undo
 * what they appended.
 */
#include "Platform/AppKit/PlatformJson.h"

#include "Platform/AppKit/UsageAnalyticsLog.h"
#include "Platform/System/UnicodeText.h"

#include <charconv>
#include <cmath>

namespace
{
// Nesting beyond this is refused rather than recursed into.
constexpr int kMaxJsonDepth = 64;

bool WriteNumber(const PlatformValue& value, std::string& text)
{
    // Room for the longest result: a 64-bit integer takes up to 20 characters and a shortest
    // double up to 24, so to_chars cannot run out of space.
    char buffer[64];
    std::to_chars_result written;
    if (value.encoding == "f")
    {
        // Narrowed back to float so that the shortest text is the float's own: 0.1f writes "0.1",
        // where its double would write "0.10000000149011612".
        const float real = float(value.real);
        if (!std::isfinite(real))
            return false;
        written = std::to_chars(buffer, buffer + sizeof(buffer), real);
    }
    else if (value.encoding == "d")
    {
        if (!std::isfinite(value.real))
            return false;
        written = std::to_chars(buffer, buffer + sizeof(buffer), value.real);
    }
    else
    {
        written = std::to_chars(buffer, buffer + sizeof(buffer), value.integer);
    }
    text.append(buffer, written.ptr);
    return true;
}

bool WriteValue(const PlatformValue& value, std::string& text, int depth)
{
    // The top level is depth 0, so a value at depth 64 is still written and one at 65 fails the
    // whole document.
    if (depth > kMaxJsonDepth)
        return false;
    switch (value.kind)
    {
    case PlatformValue::Kind::kString:
        if (!unicode::IsValidUTF8(value.text))
            return false;
        text += QuoteJsonString(value.text);
        return true;
    case PlatformValue::Kind::kNumber:
        return WriteNumber(value, text);
    case PlatformValue::Kind::kArray:
        text += '[';
        for (size_t i = 0; i < value.elements.size(); ++i)
        {
            if (i > 0)
                text += ',';
            if (value.elements[i] == nullptr || !WriteValue(*value.elements[i], text, depth + 1))
                return false;
        }
        text += ']';
        return true;
    case PlatformValue::Kind::kDictionary:
        text += '{';
        for (size_t i = 0; i < value.entries.size(); ++i)
        {
            const auto& [key, entry] = value.entries[i];
            if (i > 0)
                text += ',';
            // The key's kind is tested here because WriteValue would accept a number or an array
            // as well.
            if (key == nullptr || !key->IsString() || entry == nullptr || !WriteValue(*key, text, depth + 1))
                return false;
            text += ':';
            if (!WriteValue(*entry, text, depth + 1))
                return false;
        }
        text += '}';
        return true;
    default:
        return false;
    }
}
} // namespace

bool WritePlatformJson(const PlatformValue& value, std::string& text)
{
    text.clear();
    if ((value.kind != PlatformValue::Kind::kDictionary && value.kind != PlatformValue::Kind::kArray)
        || !WriteValue(value, text, 0))
    {
        text.clear();
        return false;
    }
    return true;
}
