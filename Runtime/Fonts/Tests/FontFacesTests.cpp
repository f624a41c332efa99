/*
 * Checks how a dynamic font opens faces, draws glyphs and finds installed fonts, with a separate
 * plain FreeType instance as the reference for metrics and pixels. A font either loads the bytes
 * in m_FontData through OnAfterLoad, or FindFace searches by name through the host hooks and then
 * the fallback names; opened faces land in the font's face cache, from which RenderGlyph draws.
 * The FreeType library, the system font tables and the fallback lists are shared between tests. A
 * test that swaps hooks or memory records therefore destroys the state built under the old ones
 * first, and puts a working library back before it ends.
 */
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/FreeTypeLibrary.h"
#include "Runtime/Fonts/Fuzz/FontFaceFuzzInput.h"
#include "Runtime/Fonts/SystemFontTables.h"
#include "Runtime/Fonts/Tests/FontsTestSupport.h"
#include "Runtime/Platform/iOS/SystemFontLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>
#include <tuple>

namespace
{
using TextRenderingPrivate::GetFallbackFontNames;

// FreeType on its own, as a ten-line program would use it: the reference for metrics and pixels.
struct BareFreeType
{
    BareFreeType(const char* path, int pixelHeight)
    {
        FT_Init_FreeType(&library);
        FT_New_Face(library, path, 0, &face);
        // Sizes are 26.6 fixed point, so 16 pixels is passed as 1024; at 72 dpi one point equals
        // one pixel. A width of 0 means the same as the height.
        FT_Set_Char_Size(face, 0, pixelHeight * 64, 72, 72);
    }
    ~BareFreeType()
    {
        // The face goes first: FT_Done_FreeType also destroys the faces still open in its library,
        // so the reverse order would use a freed face.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Arguments of the lookups in call order. The vector outlives a test, so a test clears it before
// the search it wants to observe.
std::vector<std::tuple<std::string, bool, bool>> gLookups;
SystemFontInfo RecordingLookup(const char* family, bool bold, bool italic)
{
    gLookups.emplace_back(family, bold, italic);
    // A default-constructed answer counts as "not found", which makes the search go on to its next
    // candidate and so reveals the whole order.
    return SystemFontInfo();
}

using FontFacesTest = DynamicFontTest;

TEST_F(FontFacesTest, TheOwnFaceNamesTheFontAndGivesItsLineMetrics)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    ASSERT_GE(font.m_FontNames.size(), 2u);
    EXPECT_EQ(font.m_FontNames[0], "DejaVu Sans");
    EXPECT_EQ(font.m_FontNames[1], "Arial");
    BareFreeType bare(kDejaVuSansPath, 16);
    // Replaces the size set by the constructor; a height of 0 takes the width's value.
    FT_Set_Pixel_Sizes(bare.face, 16, 0);
    const float ppem = float(bare.face->size->metrics.y_ppem);
    // Scaled from font units instead of read from size->metrics, whose ascender FreeType may round
    // to whole pixels: 1901 * 16 / 2048 = 14.85, not 15.
    EXPECT_FLOAT_EQ(font.m_Ascent, float(bare.face->ascender) * ppem / float(bare.face->units_per_EM));
    EXPECT_FLOAT_EQ(font.m_LineSpacing, float(bare.face->height) * ppem / float(bare.face->units_per_EM));
    EXPECT_NEAR(font.m_Ascent, 14.85f, 0.01f); // ascender 1901 of 2048 units at 16 pixels
}

TEST_F(FontFacesTest, GlyphsMatchFreeTypesOwnRendering)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    BareFreeType bare(kDejaVuSansPath, 16);
    // Pixels are compared byte for byte below, so hinting has to be off here as it is in the
    // font's own rendering; a hinted outline would give other coverage values.
    FT_Load_Char(bare.face, 'A', FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
    // Refers into the face's glyph slot and stays valid until the next glyph is loaded into that
    // face.
    const FT_Bitmap& reference = bare.face->glyph->bitmap;
    GlyphBitmap glyph;
    ASSERT_NE(font.RenderGlyph('A', 0, 1.0f, 0, glyph), nullptr);
    ASSERT_EQ(glyph.width, int(reference.width));
    ASSERT_EQ(glyph.height, int(reference.rows));
    // Rows are compared one at a time because the two bitmaps may have different pitches; the
    // padding after the visible width is left out.
    for (int y = 0; y < glyph.height; ++y)
        EXPECT_EQ(
            std::memcmp(glyph.pixels + y * glyph.pitch, reference.buffer + y * reference.pitch, size_t(glyph.width)), 0)
            << "row " << y;
    // The quad starts at the bitmap's top edge, measured upwards from the baseline, and its
    // negative height runs down from there.
    EXPECT_EQ(glyph.quad,
        Rectf(float(bare.face->glyph->bitmap_left), float(bare.face->glyph->bitmap_top), float(reference.width),
            -float(reference.rows)));
    // The advance is in 1/64 pixel and is rounded to the nearest whole pixel: 700 would be 10.94
    // and become 11.
    EXPECT_EQ(glyph.advance, std::floor(float(bare.face->glyph->metrics.horiAdvance) / 64.0f + 0.5f));

    // A space has no pixels but its advance.
    ASSERT_EQ(font.RenderGlyph(' ', 0, 1.0f, 0, glyph), nullptr);
    EXPECT_GT(glyph.advance, 0.0f);
}

TEST_F(FontFacesTest, ScaleMultipliesTheDrawnSizeAndDividesTheQuad)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    GlyphBitmap glyph;
    ASSERT_NE(font.RenderGlyph('H', 16, 2.0f, 0, glyph), nullptr);
    // A face keeps the size last set on it, so reading it after RenderGlyph shows the size the
    // glyph was really drawn at.
    const FT_Face face = font.GetFaceCache().begin()->second;
    EXPECT_EQ(face->size->metrics.y_ppem, 32); // 16 x 2 x 64 = 2048 in 26.6 at 72 dpi
    // The bitmap is twice as large, but the quad stays in unscaled units: a bitmap 24 pixels wide
    // gives a quad 12 wide.
    EXPECT_EQ(glyph.quad.width, float(glyph.width) / 2.0f);
    EXPECT_EQ(glyph.quad.height, -float(glyph.height) / 2.0f);
}

TEST_F(FontFacesTest, SyntheticBoldWidensOnlyFacesThatAreNotBold)
{
    Font& regular = MakeDynamicFont(kDejaVuSansPath, 32);
    GlyphBitmap plain;
    GlyphBitmap bold;
    ASSERT_NE(regular.RenderGlyph('H', 0, 1.0f, 0, plain), nullptr);
    const int plainWidth = plain.width;
    ASSERT_NE(regular.RenderGlyph('H', 0, 1.0f, 1, bold), nullptr);
    // Style 1 asks for bold and style 2 for italic. Widening is by a quarter, and the tolerance of
    // 1.5 pixels absorbs the rounding of both widths to whole pixels.
    EXPECT_NEAR(float(bold.width), float(plainWidth) * 1.25f, 1.5f);
    GlyphBitmap italic;
    ASSERT_NE(regular.RenderGlyph('H', 0, 1.0f, 2, italic), nullptr);
    EXPECT_GT(italic.width, plainWidth);

    // A bold file answers regular requests through its second face, drawn unscaled, and bold
    // requests without widening.
    ScopedManager<Font> boldFont;
    // Mode, size, bytes and names must all be set before OnAfterLoad, which opens the faces from
    // them.
    boldFont->m_ConvertCase = Font::kDynamicFont;
    boldFont->m_FontSize = 32;
    const std::vector<char> bytes = ReadFontFile(kDejaVuSansBoldPath);
    boldFont->m_FontData.assign(bytes.begin(), bytes.end());
    boldFont->m_FontNames.emplace_back("Arial");
    boldFont->OnAfterLoad(kAwakeFromFileLoad);
    // One bold file fills two cache entries, so regular and bold requests both find a face without
    // a search.
    EXPECT_EQ(boldFont->GetFaceCache().size(), 2u);
    GlyphBitmap boldRegular;
    GlyphBitmap boldBold;
    ASSERT_NE(boldFont->RenderGlyph('H', 0, 1.0f, 0, boldRegular), nullptr);
    const int boldRegularWidth = boldRegular.width;
    ASSERT_NE(boldFont->RenderGlyph('H', 0, 1.0f, 1, boldBold), nullptr);
    // Equal widths show that a face which is already bold is not emboldened a second time.
    EXPECT_EQ(boldBold.width, boldRegularWidth);
}

TEST_F(FontFacesTest, MonochromeGlyphsBecomeFullCoverageBytes)
{
    // Mode 2 draws 1-bit glyphs; find one 5 pixels wide, whose converted rows are 8 bytes.
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16, 2);
    bool found = false;
    for (int size = 8; size <= 64 && !found; ++size)
    {
        for (uint32_t character : {'l', 'i', '1', 'I', '!', 'j', 'f', 't', 'r'})
        {
            GlyphBitmap glyph;
            // A null result or another width just moves on to the next candidate; which character
            // is 5 pixels wide depends on the font file.
            if (font.RenderGlyph(character, size, 1.0f, 0, glyph) == nullptr || glyph.width != 5)
                continue;
            found = true;
            EXPECT_EQ(glyph.pitch, 8);
            bool onlyFull = true;
            bool anyInk = false;
            // Runs over the whole pitch, so the 3 padding bytes after the 5 visible ones must hold
            // 0 or 255 too.
            for (int i = 0; i < glyph.height * glyph.pitch; ++i)
            {
                onlyFull &= glyph.pixels[i] == 0 || glyph.pixels[i] == 255;
                // Without this check an entirely blank bitmap would pass the test for full
                // coverage values.
                anyInk |= glyph.pixels[i] == 255;
            }
            EXPECT_TRUE(onlyFull);
            EXPECT_TRUE(anyInk);
            // Leaves the character loop; the size loop then stops on its own condition because
            // found is set.
            break;
        }
    }
    EXPECT_TRUE(found);
    // The bitmap used for the conversion is kept after the drawing calls return.
    EXPECT_TRUE(TextRenderingPrivate::HasConversionBitmap());
}

TEST_F(FontFacesTest, GarbageFontBytesAreReportedAndDrawNothing)
{
    std::vector<char> truncated = ReadFontFile(kDejaVuSansPath);
    // 300 bytes keep the signature of a real font file, so this input gets further into the parser
    // than the 64 filler bytes, which fail at the signature.
    truncated.resize(300);
    for (const std::vector<char>& bytes : {std::vector<char>(64, '\x7f'), truncated})
    {
        SettingsLogCapture capture;
        ScopedManager<Font> font;
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = 16;
        font->m_FontData.assign(bytes.begin(), bytes.end());
        font->m_FontNames.emplace_back("No Such Family Here");
        // With no host hooks, the name search that follows the failed load cannot find an
        // installed face, so the cache has to stay empty.
        const SystemFontHooks none;
        ScopedSystemFontHooks noHost(none);
        font->OnAfterLoad(kAwakeFromFileLoad);
        ASSERT_FALSE(capture.Messages().empty());
        EXPECT_EQ(capture.Messages()[0], "Failed to load font from memory");
        EXPECT_TRUE(font->GetFaceCache().empty());
        GlyphBitmap glyph;
        EXPECT_EQ(font->RenderGlyph('A', 0, 1.0f, 0, glyph), nullptr);
    }
}

TEST_F(FontFacesTest, AFaceWithoutFamilyNameIsFiledUnderAPlaceholder)
{
    // The name table renamed in the table directory: FreeType opens the face without names.
    std::vector<char> bytes = ReadFontFile(kDejaVuSansPath);
    // The table count is a big-endian 16-bit number at bytes 4 and 5. The casts to uint8_t matter
    // where char is signed: a byte above 0x7f would otherwise be sign-extended and spoil the
    // result.
    const uint16_t tables = uint16_t((uint8_t(bytes[4]) << 8) | uint8_t(bytes[5]));
    bool renamed = false;
    // A 12-byte header is followed by one 16-byte record per table, each starting with its
    // four-letter tag; with 19 tables the records end at 12 + 19 * 16 = 316.
    for (size_t entry = 12; entry < 12 + size_t(tables) * 16; entry += 16)
    {
        if (std::memcmp(&bytes[entry], "name", 4) == 0)
        {
            // The new tag has the same length, so the offsets of all tables stay valid and just
            // the lookup of "name" fails.
            std::memcpy(&bytes[entry], "xame", 4);
            renamed = true;
        }
    }
    ASSERT_TRUE(renamed);
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 16;
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_FontNames.emplace_back("Arial");
    font->OnAfterLoad(kAwakeFromFileLoad);
    ASSERT_FALSE(font->m_FontNames.empty());
    // The placeholder takes the first place in the names, as a real family name would, and the
    // same text becomes the name in the cache key below.
    EXPECT_EQ(font->m_FontNames[0], "Unreadeable font name.");
    ASSERT_EQ(font->GetFaceCache().size(), 1u);
    EXPECT_EQ(font->GetFaceCache().begin()->first.name, "Unreadeable font name.");
}

TEST_F(FontFacesTest, ABoldNameTriesTheFullNameThenTheShortNameBoldThenRegular)
{
    SystemFontHooks recording;
    recording.lookupSystemFont = &RecordingLookup;
    ScopedSystemFontHooks hooks(recording);
    gLookups.clear();
    font->m_ConvertCase = Font::kDynamicFont;
    // No font bytes are set here, so a face can come from the name search alone.
    font->m_FontNames.emplace_back("Nowhere Sans Bold");
    EXPECT_EQ(font->FindFace('A', 0), nullptr);
    ASSERT_GE(gLookups.size(), 4u);
    // The full name is first asked for as it stands, without style flags. The " Bold" ending is
    // then cut off and turned into the bold flag, and last the short name is tried as regular
    // before the fallback names begin.
    EXPECT_EQ(gLookups[0], std::make_tuple(std::string("Nowhere Sans Bold"), false, false));
    EXPECT_EQ(gLookups[1], std::make_tuple(std::string("Nowhere Sans"), true, false));
    EXPECT_EQ(gLookups[2], std::make_tuple(std::string("Nowhere Sans"), false, false));
    EXPECT_EQ(std::get<0>(gLookups[3]), std::string(GetFallbackFontNames()[0].c_str()));

    // Every answer was stored, the failed ones too: a second search asks the host nothing.
    gLookups.clear();
    EXPECT_EQ(font->FindFace('A', 0), nullptr);
    EXPECT_TRUE(gLookups.empty());
}

TEST_F(FontFacesTest, InstalledFamiliesResolveThroughTheHostAndItsAliases)
{
    // "dejavu sans" comes back as "DejaVu Sans": the key takes the answered family's location.
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontNames.emplace_back("dejavu sans");
    FT_Face face = font->FindFace('A', 0);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    // A reference to the shared tables, not a copy: the entries stored by the second search below
    // are visible through it.
    const auto& names = TextRenderingPrivate::GetSystemFontTables().names;
    // The key holds the name as it was asked for, in its own spelling, with style 0.
    const auto alias = names.find(TextRenderingPrivate::FontFaceKey {CoreString("dejavu sans"), 0});
    ASSERT_NE(alias, names.end());
    EXPECT_NE(alias->second.path.c_str(), std::string());

    // A bold name no family carries: the short name in bold finds the bold file's face.
    ScopedManager<Font> named;
    named->m_ConvertCase = Font::kDynamicFont;
    named->m_FontNames.emplace_back("DejaVu Sans Bold");
    FT_Face bold = named->FindFace('A', 0);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold->style_flags & FT_STYLE_FLAG_BOLD, 0);
    // An empty path is a stored "not found": the full name failed, and the face came from the
    // short name's bold entry.
    EXPECT_EQ(names.find(TextRenderingPrivate::FontFaceKey {CoreString("DejaVu Sans Bold"), 0})->second.path, "");
}

// A Font's face cache and the installed-face tables, with their entries, are counted under the
// font label, not the global new's.
TEST_F(FontFacesTest, FaceCachesAndSystemFontTablesAreCountedUnderTheFontLabel)
{
    EnsureMemoryManagerReady();
    // Drops tables left by earlier tests, so that the ones inspected here are built after the
    // memory manager is ready.
    TextRenderingPrivate::DestroySystemFontTables();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontNames.emplace_back("DejaVu Sans");
    ASSERT_NE(font->FindFace('A', 0), nullptr);
    const MemoryManager& memory = GetMemoryManager();
    const BaseAllocator* fontAllocator = memory.GetAllocator(kMemFont);
    // If both labels shared one allocator, the ownership check below would prove nothing.
    ASSERT_NE(fontAllocator, memory.GetAllocator(kMemNewDelete));
    auto& tables = TextRenderingPrivate::GetSystemFontTables();
    EXPECT_EQ(memory.GetAllocatorContainingPtr(&tables), fontAllocator);
    // One more entry in each table is one more block of the font label's allocator.
    const TextRenderingPrivate::FontFaceKey key {CoreString("Nowhere Serif"), 0};
    const CoreString path("/nowhere/serif.ttf");
    const int before = fontAllocator->GetNumberOfAllocations();
    tables.names.emplace(key, TextRenderingPrivate::SystemFontLocation {});
    tables.scannedFiles.insert(path);
    EXPECT_EQ(fontAllocator->GetNumberOfAllocations(), before + 2);
    // A face that fails to open still takes its entry in the Font's cache: one block more than the
    // negative entries the search leaves in the tables.
    const SystemFontHooks none;
    ScopedSystemFontHooks noHost(none);
    // The tables are fetched again after the hooks change; the earlier reference belongs to the
    // previous tables and must not be used from here on.
    auto& searched = TextRenderingPrivate::GetSystemFontTables(); // new hooks, new tables
    // The path is not empty, so the entry counts as found, but it names a directory, which
    // FreeType cannot open as a font.
    searched.names[TextRenderingPrivate::FontFaceKey {CoreString("Nix"), 0}] = {CoreString("/"), 0};
    ScopedManager<Font> searching;
    searching->m_ConvertCase = Font::kDynamicFont;
    searching->m_FontNames.emplace_back("Nix");
    // Built on first use, under the same label; built again here without a host, as a list an
    // earlier test built with one holds more names (and a long name is a block of its own).
    TextRenderingPrivate::DestroyFallbackFontLists();
    // The list is built before the counts are taken, or its own blocks would be mixed up with
    // those of the search.
    GetFallbackFontNames();
    const size_t entriesBefore = searched.names.size();
    const int blocksBefore = fontAllocator->GetNumberOfAllocations();
    EXPECT_EQ(searching->FindFace('A', 0), nullptr);
    ASSERT_EQ(searching->GetFaceCache().size(), 1u);
    // Nine new table entries, for instance, must come with ten new blocks: one for each entry and
    // one for the failed face in the font's cache.
    EXPECT_EQ(fontAllocator->GetNumberOfAllocations() - blocksBefore, int(searched.names.size() - entriesBefore) + 1);
}

TEST(FallbackFonts, TheListIsTheEngineNamesTheHostNamesAndLastResort)
{
    TextRenderingPrivate::DestroyFallbackFontLists();
    {
        const SystemFontHooks none;
        ScopedSystemFontHooks noHost(none);
        const auto& names = GetFallbackFontNames();
        // Eight engine names and the last resort; without a host nothing stands between them.
        ASSERT_EQ(names.size(), 9u);
        EXPECT_EQ(names[0], "Arial");
        EXPECT_EQ(names[7], "Nirmala UI");
        EXPECT_EQ(names[8], "LastResort");
    }
    // The list is built once and kept, so the nine names from above would be returned again if it
    // were not destroyed.
    TextRenderingPrivate::DestroyFallbackFontLists();
    // Static, so that the lambda can count without a capture.
    static int hostCalls = 0;
    SystemFontHooks counting;
    counting.getPlatformFallbackFontNames = []
    {
        ++hostCalls;
        return GetPlatformFallbackFontNames();
    };
    ScopedSystemFontHooks hooks(counting);
    const auto& names = GetFallbackFontNames();
    // The host's 16 names take the indexes 8 to 23, between the engine's eight and the last resort
    // at 24.
    ASSERT_EQ(names.size(), 8u + 16u + 1u);
    EXPECT_EQ(names[8], "Hiragino Kaku Gothic ProN");
    EXPECT_EQ(names[23], ".LastResort");
    EXPECT_EQ(names[24], "LastResort");
    const auto& again = GetFallbackFontNames();
    // The second call returns the same list object, and the host has been asked a single time.
    EXPECT_EQ(&again, &names);
    EXPECT_EQ(again.size(), 25u);
    EXPECT_EQ(hostCalls, 1);
}

TEST(FreeTypeLibrary, AllocatesOnTheEngineHeapAndReportsAFailedCreation)
{
    using namespace TextRenderingPrivate;
    ASSERT_NE(GetFreeTypeLibrary(), nullptr);
    EXPECT_EQ(DoneFreeTypeOnEngineMemory(nullptr), 0);

    // Every block of a library goes through the record it was given, and comes back.
    static int live = 0;
    // Starts from the engine's record and replaces alloc and free. The realloc callback stays as
    // it was, because resizing a block does not change how many are live.
    FT_MemoryRec_ counting = GetEngineFreeTypeMemory();
    counting.alloc = [](FT_Memory memory, long size) -> void*
    {
        ++live;
        return GetEngineFreeTypeMemory().alloc(memory, size);
    };
    counting.free = [](FT_Memory memory, void* block)
    {
        --live;
        GetEngineFreeTypeMemory().free(memory, block);
    };
    FT_Library counted = nullptr;
    ASSERT_EQ(InitFreeTypeOnEngineMemory(&counted, counting), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(counted, kDejaVuSansPath, 0, &face), 0);
    // Shows that the counting callbacks were really used; otherwise the final count of zero would
    // hold without meaning anything.
    EXPECT_GT(live, 0);
    FT_Done_Face(face);
    EXPECT_EQ(DoneFreeTypeOnEngineMemory(counted), 0);
    EXPECT_EQ(live, 0);

    // A memory record that cannot allocate: creation fails, nothing is left behind, and every
    // font load then reports its bytes.
    FT_MemoryRec_ failing = GetEngineFreeTypeMemory();
    failing.alloc = [](FT_Memory, long) -> void* { return nullptr; };
    FT_Library library = nullptr;
    EXPECT_NE(InitFreeTypeOnEngineMemory(&library, failing), 0);
    EXPECT_EQ(library, nullptr);

    // The shared library has to be gone first, so that the next initialization creates one with
    // the failing record.
    ShutdownFreeType();
    {
        // Capturing starts before the initialization because the first expected message is logged
        // by it.
        SettingsLogCapture capture;
        InitializeFreeType(failing);
        // The initialized state is set even when creation failed, so callers have to test the
        // library pointer itself for null.
        EXPECT_TRUE(IsFreeTypeInitialized());
        EXPECT_EQ(GetFreeTypeLibrary(), nullptr);
        ScopedManager<Font> font;
        font->m_ConvertCase = Font::kDynamicFont;
        const std::vector<char> bytes = ReadFontFile(kDejaVuSansPath);
        font->m_FontData.assign(bytes.begin(), bytes.end());
        font->m_FontNames.emplace_back("Arial");
        font->OnAfterLoad(kAwakeFromFileLoad);
        const std::vector<std::string> expected {"Could not initialize FreeType", "Failed to load font from memory"};
        ASSERT_GE(capture.Messages().size(), 2u);
        // Compares the first two messages in order; the name search may log more after them.
        EXPECT_EQ(std::vector<std::string>(capture.Messages().begin(), capture.Messages().begin() + 2), expected);
        GlyphBitmap glyph;
        EXPECT_EQ(font->RenderGlyph('A', 0, 1.0f, 0, glyph), nullptr);
    }
    // The font has left its scope by now. The failed state and the tables filled under it are
    // dropped, and a working library is created for the tests that follow.
    ShutdownFreeType();
    DestroySystemFontTables();
    InitializeFreeType(GetEngineFreeTypeMemory());
    EXPECT_NE(GetFreeTypeLibrary(), nullptr);
}
} // namespace

namespace
{
// The fuzzer's seeds, the whole face, its truncations and damaged copies: reported, never a fault.
TEST(FontFaceFuzzInput, SeedsAndDamagedFacesLoadSafely)
{
    std::vector<std::vector<char>> inputs;
    const std::filesystem::path corpus = std::filesystem::path(RADIR_FONTS_SOURCE_DIR) / "Fuzz/Corpus";
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        inputs.push_back(ReadFontFile(entry.path().c_str()));
    const std::vector<char> whole = ReadFontFile(kDejaVuSansPath);
    inputs.push_back(whole);
    // Cuts at nothing at all, at the end of the 12-byte header, early in the file, at a third of
    // it and one byte before its end.
    for (size_t length : {size_t(0), size_t(12), size_t(200), whole.size() / 3, whole.size() - 1})
        inputs.emplace_back(whole.begin(), whole.begin() + long(length));
    // Offsets 0 to 4074 in steps of 97 give 43 copies with one inverted byte each; offset 0 hits
    // the file signature.
    for (size_t at = 0; at < 4096; at += 97)
    {
        std::vector<char> damaged = whole;
        damaged[at] = char(~damaged[at]);
        inputs.push_back(damaged);
    }
    EXPECT_GE(inputs.size(), 40u);
    // Keeps the many load messages out of the test log. The captured text is discarded: what
    // counts is that each input returns without a crash.
    testing::internal::CaptureStdout();
    for (const std::vector<char>& input : inputs)
        RunFontFaceInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    testing::internal::GetCapturedStdout();
}
} // namespace

namespace
{
// A font that outlives its FreeType library (the class clean-up runs before the last objects go)
// forgets the faces that went with it, and draws again from a new library.
TEST_F(FontFacesTest, FacesOfAShutDownLibraryAreForgotten)
{
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    // The cache must hold a face of the old library, or there would be nothing to forget.
    ASSERT_FALSE(font.GetFaceCache().empty());
    // Shut down while the font is alive: the face pointers in its cache are dangling from here on
    // and must not be passed to FreeType again.
    TextRenderingPrivate::ShutdownFreeType();
    TextRenderingPrivate::DestroySystemFontTables();
    TextRenderingPrivate::InitializeFreeType(TextRenderingPrivate::GetEngineFreeTypeMemory());
    // Loads the bytes again from m_FontData; the single entry afterwards is the new face, without
    // the old one beside it.
    font.LoadMemoryFace();
    ASSERT_EQ(font.GetFaceCache().size(), 1u);
    GlyphBitmap glyph;
    EXPECT_NE(font.RenderGlyph('A', 0, 1.0f, 0, glyph), nullptr);
    // The font still caches a face of the library that goes here, so its own later clean-up runs
    // against a newer library and must leave that face alone.
    TextRenderingPrivate::ShutdownFreeType();
    TextRenderingPrivate::InitializeFreeType(TextRenderingPrivate::GetEngineFreeTypeMemory());
}
} // namespace
