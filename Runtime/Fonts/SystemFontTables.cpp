/*
 * Finds the file and face index of an installed font from its family and style, and remembers the
 * outcome. A request first consults the name map; if that has no usable entry, the host names a
 * file, FreeType reads the faces in it, and the map is consulted again. Failures are stored as
 * entries with an empty path, so the map answers repeated misses too. The tables are created on
 * first use and shared by all functions here.
 */
#include "Runtime/Fonts/SystemFontTables.h"

#include "Runtime/CoreServices/Memory/LabelledNew.h"
#include "Runtime/Fonts/FreeTypeLibrary.h"
#include "Runtime/Fonts/SystemFontHooks.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace TextRenderingPrivate
{
namespace
{
SystemFontTables* gSystemFontTables = nullptr;

bool IsUsable(const SystemFontNameMap::const_iterator entry, const SystemFontNameMap& names)
{
    // A negative entry also counts as usable: its index is 0 and its path empty, so a known miss
    // is answered without asking the host.
    return entry != names.end() && entry->second.faceIndex != -1;
}

// Registers every scalable face of the file under its family and style; the first registration
// of a key wins.
void ScanFontFile(const CoreString& path)
{
    SystemFontTables& tables = GetSystemFontTables();
    // The real count is known once a face has been opened. If the first one fails to open, the
    // count stays 1 and the loop ends.
    long faceCount = 1;
    for (long index = 0; index < faceCount; ++index)
    {
        FT_Face face = nullptr;
        if (GetFreeTypeLibrary() == nullptr || FT_New_Face(GetFreeTypeLibrary(), path.c_str(), index, &face) != 0)
            continue;
        faceCount = face->num_faces;
        const bool scalable = (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0;
        FontFaceKey key;
        const bool named = face->family_name != nullptr;
        // The name belongs to the face, so it is copied into the key before FT_Done_Face releases
        // it.
        if (named)
            key = FontFaceKey {CoreString(face->family_name), StyleFromFaceFlags(face->style_flags)};
        FT_Done_Face(face);
        if (!named || !scalable)
            continue;
        auto entry = tables.names.find(key);
        if (entry == tables.names.end())
            tables.names.emplace(key, SystemFontLocation {path, int32_t(index)});
        else if (entry->second.faceIndex == -1)
            entry->second = SystemFontLocation {path, int32_t(index)};
    }
}

const SystemFontLocation* StoreNegative(const FontFaceKey& key)
{
    SystemFontLocation& location = GetSystemFontTables().names[key];
    location = SystemFontLocation {};
    return &location;
}

// The host answered with another family than asked (its alias): the key shares the location of
// the answered family and style, or both become negative.
const SystemFontLocation* AliasSystemFont(const FontFaceKey& key, const SystemFontInfo& answer)
{
    SystemFontTables& tables = GetSystemFontTables();
    // Packs bold into bit 0 and italic into bit 1, the style form of the keys: a bold italic
    // answer gives 3.
    const FontFaceKey answered {answer.family, int32_t((answer.bold ? 1 : 0) | (answer.italic ? 2 : 0))};
    const auto entry = tables.names.find(answered);
    if (IsUsable(entry, tables.names) && !entry->second.path.empty())
    {
        const SystemFontLocation copy = entry->second;
        SystemFontLocation& location = tables.names[key];
        location = copy;
        return &location;
    }
    StoreNegative(answered);
    return StoreNegative(key);
}
} // namespace

SystemFontTables& GetSystemFontTables()
{
    if (gSystemFontTables == nullptr)
        gSystemFontTables = NewLabelled<SystemFontTables>(kMemFont);
    return *gSystemFontTables;
}

void DestroySystemFontTables()
{
    DeleteLabelled(gSystemFontTables, kMemFont);
    gSystemFontTables = nullptr;
}

const SystemFontLocation* LocateSystemFont(const FontFaceKey& key)
{
    SystemFontTables& tables = GetSystemFontTables();
    const auto known = tables.names.find(key);
    const SystemFontLocation* location = nullptr;
    if (IsUsable(known, tables.names))
        location = &known->second;
    else
    {
        SystemFontInfo answer;
        // Without a hook the answer keeps its empty path and the key is stored as a miss.
        if (const auto lookup = GetSystemFontHooks().lookupSystemFont)
            answer = lookup(key.name.c_str(), (key.style & 1) != 0, (key.style & 2) != 0);
        if (answer.path.empty())
            location = StoreNegative(key);
        else
        {
            // False when the file was scanned before. Its faces are then in the map already, so a
            // key that was not found above cannot be gained from it.
            const bool newlyScanned = tables.scannedFiles.insert(answer.path).second;
            if (newlyScanned)
                ScanFontFile(answer.path);
            // A request for "Sans" answered with family "Other" is an alias: the file's faces are
            // registered under "Other", so "Sans" needs an entry of its own.
            if (answer.family != key.name)
                location = AliasSystemFont(key, answer);
            else if (const auto registered = tables.names.find(key); newlyScanned && IsUsable(registered, tables.names))
                location = &registered->second;
            else
                location = StoreNegative(key);
        }
    }
    return location->path.empty() ? nullptr : location;
}
} // namespace TextRenderingPrivate
