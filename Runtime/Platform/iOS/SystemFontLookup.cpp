/*
 * Answers the engine's system font queries by copying the platform's match into a SystemFontInfo,
 * and offers a fixed list of fallback fonts, both reached through hooks that
 * InstallSystemFontLookup sets.
 */
#include "Runtime/Platform/iOS/SystemFontLookup.h"

#include "Platform/AppKit/FontMatching.h"

namespace
{
// The file path goes through a buffer of this many bytes, its end included.
constexpr size_t kFontPathBufferSize = 256;

const char* const kPlatformFallbackFontNames[] = {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC",
    "AppleSDGothic Neo", "Apple SD Gothic Neo", ".Sukhumvit Set UI", "AppleGothic", "Noto Sans Yi", "Helvetica",
    "Helvetica Neue", "Arial Hebrew", "Kohinoor Devanagari", "Kohinoor Bangla", "Kohinoor Telugu", "Lao Sangam MN",
    ".LastResort", nullptr};
// Sixteen names and the closing null that ends the list for its readers. A lost comma would join
// two names and fail here.
static_assert(sizeof(kPlatformFallbackFontNames) / sizeof(kPlatformFallbackFontNames[0]) == 17);
} // namespace

SystemFontInfo LookupSystemFont(const char* family, bool bold, bool italic)
{
    SystemFontInfo info;
    MatchedFont match;
    if (!MatchSystemFont(family, bold, italic, match))
        return info;
    // A path of 255 bytes still fits with its terminator. A longer one is left out, while the
    // other fields are still filled.
    if (match.path.size() < kFontPathBufferSize)
        info.path = CoreString(match.path.c_str(), match.path.size());
    info.family = CoreString(match.family.c_str(), match.family.size());
    info.name = CoreString(match.name.c_str(), match.name.size());
    info.style = CoreString(match.style.c_str(), match.style.size());
    info.bold = match.bold;
    info.italic = match.italic;
    return info;
}

const char* const* GetPlatformFallbackFontNames()
{
    return kPlatformFallbackFontNames;
}

void InstallSystemFontLookup()
{
    SystemFontHooks hooks;
    hooks.lookupSystemFont = &LookupSystemFont;
    hooks.getPlatformFallbackFontNames = &GetPlatformFallbackFontNames;
    SetSystemFontHooks(hooks);
}
