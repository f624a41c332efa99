/*
 * Finds a FreeType face that has a requested character and draws it as 8-bit coverage. RenderGlyph
 * asks FindFace, which tries the font's own names, then the fallback names; each try goes through
 * GetCachedFace, which opens an installed face only when neither this font nor its fallback fonts
 * hold the key. LoadMemoryFace fills the same cache from the font's own bytes, but only while the
 * cache is empty, so it has to run before lookups by name. Cached faces belong to one library
 * generation, and lookups first drop those of an earlier one.
 */
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FreeTypeLibrary.h"
#include "Runtime/Fonts/SystemFontTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

namespace TextRenderingPrivate
{
namespace
{
// The result is used twice: FT_Load_Glyph takes it whole, and RenderGlyph reads the render mode
// back from bits 16 to 19. FT_LOAD_TARGET_MONO carries 2 there, the 1-bit mode; the other results
// carry 0, normal grey.
int32_t LoadFlagsForRenderingMode(int32_t mode)
{
    switch (mode)
    {
    case 0:
    case 3:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        return FT_LOAD_TARGET_MONO;
    default:
        RADIR_LOG_ERROR("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

// Removes the first occurrence of `word` from the name; true when there was one.
bool StripStyleWord(CoreString& name, const char* word)
{
    const std::string_view text(name);
    const size_t at = text.find(word);
    if (at == std::string_view::npos)
        return false;
    // The words passed in start with a space, so none is left behind: "Foo Bold Italic" without "
    // Bold" is "Foo Italic".
    name = CoreString((std::string(text.substr(0, at)) + std::string(text.substr(at + std::strlen(word)))).c_str());
    return true;
}

// Monochrome and other non-8-bit glyphs become 8-bit coverage in the one conversion bitmap:
// 1-bit pixels turn into 0 or 255, other grey depths are stretched to 0..255.
FT_Bitmap* ConvertToCoverage(const FT_Bitmap& source)
{
    FT_Bitmap* converted = GetConversionBitmap();
    // Rows are padded to a multiple of 4 bytes: a glyph 5 pixels wide gets a pitch of 8, and the
    // loop below clears the 3 bytes past its width.
    if (FT_Bitmap_Convert(GetFreeTypeLibrary(), &source, converted, 4) != 0)
        return nullptr;
    // The reused buffer keeps an earlier glyph's bytes past each row's end.
    const size_t pitch = size_t(std::abs(converted->pitch));
    for (size_t row = 0; row < converted->rows; ++row)
        std::memset(converted->buffer + row * pitch + converted->width, 0, pitch - converted->width);
    if (converted->num_grays != 256 && converted->num_grays > 1)
    {
        // Two grey levels give a factor of 255 and sixteen give about 17. The condition above
        // keeps the divisor from being 0.
        const float stretch = 1.0f / float(converted->num_grays - 1) * 255.0f;
        const size_t bytes = size_t(converted->rows) * pitch;
        for (size_t i = 0; i < bytes; ++i)
            converted->buffer[i] = uint8_t(std::min(stretch * float(converted->buffer[i]), 255.0f));
    }
    return converted;
}
} // namespace

// The old faces are dropped without FT_Done_Face, because shutting down their library already
// destroyed them and the pointers dangle.
void Font::ForgetFacesOfAnEarlierLibrary()
{
    if (m_FaceGeneration == GetFreeTypeGeneration())
        return;
    m_FaceCache.clear();
    m_FaceGeneration = GetFreeTypeGeneration();
}

void Font::ReleaseFaces()
{
    // Has to come before the loop, so that FT_Done_Face gets only faces of the living library.
    ForgetFacesOfAnEarlierLibrary();
    for (auto& [key, face] : m_FaceCache)
    {
        if (face != nullptr)
            FT_Done_Face(face);
    }
    m_FaceCache.clear();
}

// This font's cache, then the faces its fallback fonts already opened, then an installed face.
FT_Face Font::GetCachedFace(const FontFaceKey& key)
{
    ForgetFacesOfAnEarlierLibrary();
    // A null entry counts as found: the face failed to open once and is not tried again until the
    // cache is cleared.
    if (const auto found = m_FaceCache.find(key); found != m_FaceCache.end())
        return found->second;
    for (const PPtr<Font>& reference : m_FallbackFonts)
    {
        Font* fallback = reference;
        if (fallback == nullptr || fallback == this)
            continue;
        fallback->ForgetFacesOfAnEarlierLibrary();
        // The face stays in the fallback's cache and is not copied into this one, so it has a
        // single owner to close it.
        if (const auto found = fallback->m_FaceCache.find(key); found != fallback->m_FaceCache.end())
            return found->second;
    }
    return OpenSystemFace(key);
}

FT_Face Font::OpenSystemFace(const FontFaceKey& key)
{
    const SystemFontLocation* location = LocateSystemFont(key);
    // A key with no known location leaves no entry, so the next request looks it up again.
    if (location == nullptr)
        return nullptr;
    // The key goes in first, so a face that fails to open stays recorded as none.
    FT_Face& face = m_FaceCache[key];
    if (GetFreeTypeLibrary() == nullptr
        || FT_New_Face(GetFreeTypeLibrary(), location->path.c_str(), location->faceIndex, &face) != 0)
        face = nullptr;
    return face;
}

// Tries the exact style first, then the regular face, which RenderGlyph widens or slants itself.
// Glyph index 0 is FreeType's "missing glyph", so a face that answers 0 is passed over.
FT_Face Font::FindFaceForStyle(const CoreString& name, uint32_t style, uint32_t character, uint32_t& glyphIndex)
{
    FT_Face face = GetCachedFace(FontFaceKey {name, int32_t(style)});
    if (face != nullptr && (glyphIndex = FT_Get_Char_Index(face, character)) != 0)
        return face;
    if (style == 0)
        return nullptr;
    face = GetCachedFace(FontFaceKey {name, 0});
    return face != nullptr && (glyphIndex = FT_Get_Char_Index(face, character)) != 0 ? face : nullptr;
}

FT_Face Font::FindFace(uint32_t character, uint32_t style, uint32_t* glyphIndex)
{
    uint32_t found = 0;
    FT_Face face = FindFaceAndIndex(character, style, found);
    if (glyphIndex != nullptr)
        *glyphIndex = found;
    return face;
}

FT_Face Font::FindFaceAndIndex(uint32_t character, uint32_t style, uint32_t& glyphIndex)
{
    for (const CoreString& name : m_FontNames)
    {
        if (FT_Face face = FindFaceForStyle(name, style, character, glyphIndex))
            return face;
        // Style words in the name become style bits, 1 for bold and 2 for italic. "Foo Bold" asked
        // for with style 2 is tried as "Foo Bold" in styles 2 and 0, then as "Foo" in styles 3 and
        // 0.
        CoreString shortName = name;
        uint32_t shortStyle = style;
        if (StripStyleWord(shortName, " Bold"))
            shortStyle |= 1;
        if (StripStyleWord(shortName, " Italic"))
            shortStyle |= 2;
        if (FT_Face face = FindFaceForStyle(shortName, shortStyle, character, glyphIndex))
            return face;
    }
    // Fallback names come last, so a regular face under one of the font's own names wins over a
    // styled fallback.
    for (const CoreString& name : GetFallbackFontNames())
    {
        if (FT_Face face = FindFaceForStyle(name, style, character, glyphIndex))
            return face;
    }
    return nullptr;
}

// The first name that yields a face decides the metrics, and later names are not looked at.
bool Font::ComputeMetrics(const dynamic_array<CoreString>& names)
{
    for (const CoreString& name : names)
    {
        FT_Face face = GetCachedFace(FontFaceKey {name, 0});
        if (face == nullptr)
            continue;
        FT_Set_Pixel_Sizes(face, FT_UInt(m_FontSize), 0);
        const float unitsPerEm = float(face->units_per_EM);
        const float pixelsPerEm = float(face->size->metrics.y_ppem);
        // Design units are scaled to pixels: an ascender of 1600 in an em of 2000 at 20 pixels
        // gives 16. A face with no em size leaves both values as they were, yet still ends the
        // search.
        if (unitsPerEm > 0.0f)
        {
            m_Ascent = float(face->ascender) * pixelsPerEm / unitsPerEm;
            m_LineSpacing = float(face->height) * pixelsPerEm / unitsPerEm;
        }
        return true;
    }
    return false;
}

void Font::LoadMemoryFace()
{
    ForgetFacesOfAnEarlierLibrary();
    if (!m_FontData.empty() && m_FaceCache.empty())
    {
        FT_Face face = nullptr;
        // FreeType reads from these bytes for as long as the face is open and makes no copy, so
        // m_FontData must not change or move before ReleaseFaces.
        const auto* bytes = reinterpret_cast<const FT_Byte*>(m_FontData.data());
        const FT_Long size = FT_Long(m_FontData.size());
        if (GetFreeTypeLibrary() == nullptr || FT_New_Memory_Face(GetFreeTypeLibrary(), bytes, size, 0, &face) != 0)
            RADIR_LOG_ERROR_OBJECT("Failed to load font from memory", GetInstanceID());
        else
        {
            const CoreString family(face->family_name != nullptr ? face->family_name : "Unreadeable font name.");
            // The file's family goes to the front because FindFaceAndIndex walks the names in
            // order, and the cache key below uses the same name.
            if (m_FontNames.empty() || m_FontNames[0] != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            const int32_t style = StyleFromFaceFlags(face->style_flags);
            m_FaceCache[FontFaceKey {family, style}] = face;
            // A bold or italic file also answers regular requests, drawn without synthetic style.
            FT_Face regular = nullptr;
            // The bytes are opened a second time because ReleaseFaces closes each entry: one face
            // under two keys would be closed twice.
            if (style != 0 && FT_New_Memory_Face(GetFreeTypeLibrary(), bytes, size, 0, &regular) == 0)
                m_FaceCache[FontFaceKey {family, 0}] = regular;
        }
    }
    // An ascent that is already set is kept. The fallback names serve only when none of the font's
    // own names gives a face.
    if (m_Ascent == 0.0f && !ComputeMetrics(m_FontNames))
        ComputeMetrics(GetFallbackFontNames());
}

// Returns null both on failure and for a glyph without pixels, such as a space; in the latter case
// the quad and advance are still filled in.
const uint8_t* Font::RenderGlyph(uint32_t character, int size, float scale, uint32_t style, GlyphBitmap& glyph)
{
    glyph = GlyphBitmap();
    if (size == 0)
        size = m_FontSize;
    // The face's index of the character comes with it: the face was chosen for having one.
    uint32_t glyphIndex = 0;
    FT_Face face = FindFace(character, style, &glyphIndex);
    if (face == nullptr)
    {
        Font* builtin = GetBuiltinDefaultFont();
        if (builtin != nullptr && builtin != this)
            face = builtin->FindFace(character, style, &glyphIndex);
    }
    if (face == nullptr)
        return nullptr;

    const int32_t faceStyle = StyleFromFaceFlags(face->style_flags);
    FT_Matrix transform;
    // These are 16.16 fixed-point numbers: 0x14000 widens by 1.25 for bold, and 0x4000 shifts x by
    // a quarter of y for italic. A style the face already has is not added again.
    transform.xx = (style & 1) != 0 && (faceStyle & 1) == 0 ? 0x14000 : 0x10000;
    transform.xy = (style & 2) != 0 && (faceStyle & 2) == 0 ? 0x4000 : 0;
    transform.yx = 0;
    transform.yy = 0x10000;
    // Set for every glyph, since the cached face is shared and would keep the transform of the
    // previous one.
    FT_Set_Transform(face, &transform, nullptr);
    // In 26.6 units, size 16 at scale 1.5 gives 1536, or 24 pixels, because at 72 dpi a point is a
    // pixel. The negated test below also turns away NaN.
    const float height = float(size) * scale * 64.0f;
    // A height no 26.6 value holds draws nothing.
    if (!(height >= 0.0f && height < 2147483520.0f))
        return nullptr;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(height), 72, 72);

    const int32_t loadFlags = LoadFlagsForRenderingMode(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // A glyph from an embedded bitmap is already pixels and needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> 16) & 15)) != 0)
        return nullptr;

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        bitmap = ConvertToCoverage(slot->bitmap);
        if (bitmap == nullptr)
            return nullptr;
    }
    glyph.width = int32_t(bitmap->width);
    glyph.height = int32_t(bitmap->rows);
    glyph.pitch = std::abs(bitmap->pitch);
    // Dividing by the scale returns to unscaled units. The height is negative because the quad
    // runs down from its top edge: 30 rows at scale 1.5 give -20.
    glyph.quad = Rectf(float(slot->bitmap_left) / scale, float(slot->bitmap_top) / scale, float(bitmap->width) / scale,
        -(float(bitmap->rows) / scale));
    // Rounds to the nearest whole unit: 1000 in 26.6 is 15.625, which at scale 1.5 is about 10.42
    // and becomes 10.
    glyph.advance = std::floor(float(slot->metrics.horiAdvance) / 64.0f / scale + 0.5f);
    if (glyph.width * glyph.height == 0)
        return nullptr;
    // The pixels are borrowed from the face's glyph slot or the shared conversion bitmap, so copy
    // them before drawing another glyph.
    glyph.pixels = bitmap->buffer;
    return glyph.pixels;
}
} // namespace TextRenderingPrivate
