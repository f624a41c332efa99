/*
 * Asks fontconfig for the closest installed face and accepts it only if it carries the requested
 * family. The library is initialised on the first request that names a family. Each lookup builds
 * a pattern, lets the configuration complete it, and copies the results out before the matched
 * pattern is freed.
 */
#include "Platform/AppKit/FontMatching.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <strings.h>

namespace
{
std::string FontPatternText(FcPattern* pattern, const char* object)
{
    // The pattern owns this string, so the return copies it; a missing property gives an empty
    // string.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

// Whether any of the face's family names is the one asked for (case does not count).
bool FontHasFamily(FcPattern* pattern, const char* family)
{
    FcChar8* value = nullptr;
    // A face can list several family names, for instance one per language; the index walks them
    // until none is left.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    {
        if (value != nullptr && strcasecmp(reinterpret_cast<const char*>(value), family) == 0)
            return true;
    }
    return false;
}
// Loads the configuration once; it is released when the process exits.
bool InitFontMatching()
{
    static std::once_flag once;
    static bool ready = false;
    // Concurrent first callers wait here for one initialisation; a failed one is remembered and
    // not tried again.
    std::call_once(once,
        []
        {
            ready = FcInit() == FcTrue;
            if (ready)
                std::atexit(&FcFini);
        });
    return ready;
}
} // namespace

bool MatchSystemFont(const char* family, bool bold, bool italic, MatchedFont& out)
{
    out = MatchedFont {};
    if (family == nullptr || family[0] == '\0' || !InitFontMatching())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must precede the match: they apply the configuration's rules and fill in
    // the properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    // Matching always offers some face; only one of the family counts.
    const bool found = FontHasFamily(match, family);
    if (found)
    {
        out.path = FontPatternText(match, FC_FILE);
        out.family = FontPatternText(match, FC_FAMILY);
        out.name = FontPatternText(match, FC_FULLNAME);
        out.style = FontPatternText(match, FC_STYLE);
        // These defaults stand when the face reports no weight or slant, which makes it neither
        // bold nor italic.
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // A semi-bold face lies below the threshold and is reported as not bold, while an oblique
        // one counts as italic.
        out.bold = weight >= FC_WEIGHT_BOLD;
        out.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}
