#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Fonts/Font.h"

#include <map>
#include <set>

namespace TextRenderingPrivate
{
// Where an installed face lives. An empty path is a negative entry (known to be unavailable); a
// face index of -1 counts as no entry.
struct SystemFontLocation
{
    CoreString path;
    int32_t faceIndex = 0;
};

// The installed faces found so far, by family and style, and the files already scanned. Created
// together on first use and freed by the Font class clean-up; negative entries are never retried
// while they live. Main thread.
using SystemFontNameMap = std::map<FontFaceKey, SystemFontLocation, std::less<FontFaceKey>,
    LabelledAllocator<std::pair<const FontFaceKey, SystemFontLocation>, kMemFont>>;
using ScannedFontFiles = std::set<CoreString, std::less<CoreString>, LabelledAllocator<CoreString, kMemFont>>;

struct SystemFontTables
{
    SystemFontNameMap names;
    ScannedFontFiles scannedFiles;
};

SystemFontTables& GetSystemFontTables();
void DestroySystemFontTables();

// The location of an installed face for the key, asking the host at most once per key; null when
// the family is not installed in a usable form.
const SystemFontLocation* LocateSystemFont(const FontFaceKey& key);

// FreeType's style flags have italic in bit 0 and bold in bit 1; the engine's style the reverse.
inline int32_t StyleFromFaceFlags(long styleFlags)
{
    return int32_t(((styleFlags & 1) << 1) | ((styleFlags >> 1) & 1));
}
} // namespace TextRenderingPrivate
