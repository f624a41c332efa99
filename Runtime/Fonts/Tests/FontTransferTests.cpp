/*
 * Checks how a Font is written to and read from its stored forms: the type tree, native and
 * byte-swapped streams, and older layouts converted while reading. The stream tests turn a filled
 * Font into bytes with StreamBytesOf, inspect or patch them at computed offsets, and read them
 * into a second Font. The older layouts come from StoredOldFont and StoredGlyph, read by way of
 * ReadThroughTypeTree. The offsets build on kCharacterRectsOffset and on the field order in
 * kFontTypeTree, so a field that is added, moved or resized affects both.
 */
#include "Runtime/Fonts/FontTransfer.h"
#include "Runtime/Fonts/Tests/FontsTestSupport.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
template<class T> void Fill(dynamic_array<T>& array, size_t count, const T& value)
{
    array.clear();
    for (size_t i = 0; i < count; ++i)
        array.push_back(value);
}

struct ExpectedNode
{
    int depth;
    const char* name;
    const char* type;
    // -1 stands for nodes whose size depends on their contents, such as strings and arrays. Fixed
    // sizes are the sum of the children without padding: 4 + 8 = 12 for a PPtr, and 4 + 16 + 16 +
    // 4 + 1 = 41 for a CharacterInfo.
    int byteSize;
    int version;
    bool isArray;
    uint32_t meta;
};

// The Font's stored layout, node by node in depth-first order.
const ExpectedNode kFontTypeTree[] = {
    {0, "Base", "Font", -1, 4, false, 0x8000},
    {1, "m_Name", "string", -1, 1, false, 0xC001}, // the named-object part aligns after its name
    {2, "Array", "Array", -1, 1, true, 0x4001},
    {3, "size", "int", 4, 1, false, 0x0001},
    {3, "data", "char", 1, 1, false, 0x0001},
    {1, "m_AsciiStartOffset", "int", 4, 1, false, 0},
    {1, "m_Tracking", "float", 4, 1, false, 0},
    {1, "m_LineSpacing", "float", 4, 1, false, 0},
    {1, "m_CharacterSpacing", "int", 4, 1, false, 0},
    {1, "m_CharacterPadding", "int", 4, 1, false, 0},
    {1, "m_ConvertCase", "int", 4, 1, false, 0},
    {1, "m_DefaultMaterial", "PPtr<Material>", 12, 1, false, 0},
    {2, "m_FileID", "int", 4, 1, false, 0x0001},
    {2, "m_PathID", "SInt64", 8, 1, false, 0x0001},
    {1, "m_CharacterRects", "vector", -1, 1, false, 0x8000},
    {2, "Array", "Array", -1, 1, true, 0x8000},
    {3, "size", "int", 4, 1, false, 0},
    {3, "data", "CharacterInfo", 41, 2, false, 0x8000},
    {4, "index", "unsigned int", 4, 1, false, 0},
    {4, "uv", "Rectf", 16, 2, false, 0},
    {5, "x", "float", 4, 1, false, 0},
    {5, "y", "float", 4, 1, false, 0},
    {5, "width", "float", 4, 1, false, 0},
    {5, "height", "float", 4, 1, false, 0},
    {4, "vert", "Rectf", 16, 2, false, 0},
    {5, "x", "float", 4, 1, false, 0},
    {5, "y", "float", 4, 1, false, 0},
    {5, "width", "float", 4, 1, false, 0},
    {5, "height", "float", 4, 1, false, 0},
    {4, "advance", "float", 4, 1, false, 0},
    {4, "flipped", "bool", 1, 1, false, 0x4000},
    {1, "m_Texture", "PPtr<Texture>", 12, 1, false, 0x0001},
    {2, "m_FileID", "int", 4, 1, false, 0x0001},
    {2, "m_PathID", "SInt64", 8, 1, false, 0x0001},
    {1, "m_KerningValues", "map", -1, 1, false, 0x0001},
    {2, "Array", "Array", -1, 1, true, 0x0001},
    {3, "size", "int", 4, 1, false, 0x0001},
    {3, "data", "pair", 8, 1, false, 0x0001},
    {4, "first", "pair", 4, 1, false, 0x0001},
    {5, "first", "UInt16", 2, 1, false, 0x0001},
    {5, "second", "UInt16", 2, 1, false, 0x0001},
    {4, "second", "float", 4, 1, false, 0x0001},
    {1, "m_PixelScale", "float", 4, 1, false, 0x4001},
    {1, "m_FontData", "vector", -1, 1, false, 0x4001},
    {2, "Array", "Array", -1, 1, true, 0x0001},
    {3, "size", "int", 4, 1, false, 0x0001},
    {3, "data", "char", 1, 1, false, 0x0001},
    {1, "m_FontSize", "float", 4, 1, false, 0x0001},
    {1, "m_Ascent", "float", 4, 1, false, 0x0001},
    {1, "m_DefaultStyle", "unsigned int", 4, 1, false, 0x0001},
    {1, "m_FontNames", "vector", -1, 1, false, 0x8001},
    {2, "Array", "Array", -1, 1, true, 0x8001},
    {3, "size", "int", 4, 1, false, 0x0001},
    {3, "data", "string", -1, 1, false, 0xC001}, // every string in a vector is aligned after
    {4, "Array", "Array", -1, 1, true, 0x4001},
    {5, "size", "int", 4, 1, false, 0x0001},
    {5, "data", "char", 1, 1, false, 0x0001},
    {1, "m_FallbackFonts", "vector", -1, 1, false, 0x4001},
    {2, "Array", "Array", -1, 1, true, 0x0001},
    {3, "size", "int", 4, 1, false, 0x0001},
    {3, "data", "PPtr<Font>", 12, 1, false, 0x0001},
    {4, "m_FileID", "int", 4, 1, false, 0x0001},
    {4, "m_PathID", "SInt64", 8, 1, false, 0x0001},
    {1, "m_FontRenderingMode", "int", 4, 1, false, 0},
};

// Runs once with a convert case of 0 and once for a dynamic font. Both must give the same tree: a
// dynamic font writes no glyph records, but m_CharacterRects stays in the layout with a count of
// zero.
TEST(FontTransfer, TheTypeTreeIsTheStoredLayoutNodeByNode)
{
    for (int32_t convertCase : {0, Font::kDynamicFont})
    {
        ScopedManager<Font> font;
        font->m_ConvertCase = convertCase;
        const TypeTree tree = TypeTreeOf(*font);
        const auto& nodes = tree.Nodes();
        // A mismatch stops the test here, since the loop runs to the tree's node count and would
        // read past the table if the tree were longer.
        ASSERT_EQ(nodes.size(), std::size(kFontTypeTree));
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            const ExpectedNode& expected = kFontTypeTree[i];
            const TypeTreeNode& node = nodes[i];
            SCOPED_TRACE(std::to_string(i) + " " + expected.name);
            EXPECT_EQ(node.m_Level, expected.depth);
            EXPECT_STREQ(tree.StringAt(node.m_NameStrOffset), expected.name);
            EXPECT_STREQ(tree.StringAt(node.m_TypeStrOffset), expected.type);
            EXPECT_EQ(node.m_ByteSize, expected.byteSize);
            EXPECT_EQ(node.m_Version, expected.version);
            EXPECT_EQ(node.m_IsArray != 0, expected.isArray);
            EXPECT_EQ(node.m_MetaFlag, expected.meta);
        }
    }
}

// Name "F", offset 0..convert case, material: 4 + 4 (padded name) + 24 + 12 bytes before the
// glyph records' count.
constexpr size_t kCharacterRectsOffset = 8 + 24 + 12;

TEST(FontTransfer, GlyphRecordsTake44BytesAndDynamicFontsStoreNone)
{
    ScopedManager<Font> font;
    font->SetName("F");
    CharacterInfo record;
    record.index = 65;
    record.advance = 7.0f;
    record.flipped = true;
    Fill(font->m_CharacterRects, 2, record);
    const std::vector<uint8_t> baked = StreamBytesOf(*font);
    EXPECT_EQ(Int32At(baked, kCharacterRectsOffset), 2);
    // The second record starts after the count and one padded record: 44 + 4 + 44 = 92. Finding
    // index 65 there proves the 44-byte step, which the first record alone could not.
    const size_t second = kCharacterRectsOffset + 4 + 44;
    EXPECT_EQ(Int32At(baked, second), 65);
    // Within a record the flag follows index (4), uv (16), vert (16) and advance (4), so it sits
    // at byte 40. The three bytes after it are padding and must be zero.
    EXPECT_EQ(baked[second + 40], 1);
    EXPECT_EQ(baked[second + 41] | baked[second + 42] | baked[second + 43], 0);

    font->m_ConvertCase = Font::kDynamicFont;
    Fill(font->m_CharacterRects, 300, record);
    const std::vector<uint8_t> dynamic = StreamBytesOf(*font);
    EXPECT_EQ(Int32At(dynamic, kCharacterRectsOffset), 0);
    EXPECT_EQ(baked.size() - dynamic.size(), 2u * 44u);

    // Reading stored records into a dynamic font consumes them and keeps what it holds.
    ScopedManager<Font> reader;
    reader->m_ConvertCase = Font::kDynamicFont;
    std::vector<uint8_t> bytes = baked;
    const int32_t dynamicCase = Font::kDynamicFont;
    // The convert case is the last 4-byte field before the 12-byte material, at 44 - 16 = 28. It
    // is read ahead of the records, so without this patch the baked value in the stream would
    // replace the reader's dynamic setting before the records are reached.
    std::memcpy(&bytes[kCharacterRectsOffset - 16], &dynamicCase, 4);
    Fill(reader->m_CharacterRects, 3, CharacterInfo());
    // Consuming the whole stream shows that the two stored records were stepped over. Left unread,
    // their bytes would be taken for the texture and the fields after it.
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*reader, bytes), bytes.size());
    EXPECT_EQ(reader->m_CharacterRects.size(), 3u);
    EXPECT_EQ(reader->GetName(), std::string("F"));
}

// The size is an int in memory and a float in the stream. One written buffer serves all cases: the
// float is patched in place and read into a fresh font each time.
TEST(FontTransfer, TheFontSizeTravelsAsAFloatAndReadsTruncated)
{
    ScopedManager<Font> font;
    font->SetName("F");
    font->m_FontSize = 12;
    std::vector<uint8_t> bytes = StreamBytesOf(*font);
    // After the glyph records (none), texture, kerning, pixel scale and font data (none).
    const size_t fontSizeOffset = kCharacterRectsOffset + 4 + 12 + 4 + 4 + 4;
    // With the empty arrays reduced to their counts, the offset is 44 + 4 + 12 + 4 + 4 + 4 = 72.
    float stored;
    std::memcpy(&stored, &bytes[fontSizeOffset], 4);
    EXPECT_EQ(stored, 12.0f);
    EXPECT_EQ(font->m_FontSize, 12);
    // Truncation goes towards zero, so -3.7 gives -3, not -4. NaN and 1e30 have no int value and
    // C++ leaves such a cast undefined, so the expected 0 has to come from a check ahead of the
    // cast.
    const struct
    {
        float stored;
        int32_t read;
    } cases[] = {{12.9f, 12}, {-3.7f, -3}, {std::nanf(""), 0}, {1e30f, 0}};
    for (const auto& sizeCase : cases)
    {
        std::memcpy(&bytes[fontSizeOffset], &sizeCase.stored, 4);
        ScopedManager<Font> reader;
        StreamIntoObject<StreamReadTransfer>(*reader, bytes);
        EXPECT_EQ(reader->m_FontSize, sizeCase.read) << sizeCase.stored;
    }
}

TEST(FontTransfer, ByteSwappedStreamsReadKerningKeysAndFlags)
{
    ScopedManager<Font> font;
    font->SetName("F");
    CharacterInfo record;
    record.flipped = true;
    font->m_CharacterRects.push_back(record);
    // The keys are chosen already swapped: a little-endian host writes 0x4100 as the bytes 00 41,
    // which a big-endian read takes as 0x0041 = 65, and 0x5600 likewise gives 86. The value 0.0f
    // is all zero bytes, so it reads the same in either order.
    font->m_KerningValues.push_back({{0x4100, 0x5600}, 0.0f});
    std::vector<uint8_t> bytes = StreamBytesOf(*font);
    // Byte-swapping every 4-byte word of a native stream is not what a big-endian writer makes,
    // so only the fields read here are checked: the kerning key bytes 00 41 00 56 and flipped.
    ScopedManager<Font> reader;
    reader->m_CharacterRects.clear();
    std::vector<uint8_t> swapped = bytes;
    const auto swap32 = [&](size_t at) { std::reverse(swapped.begin() + long(at), swapped.begin() + long(at) + 4); };
    // Covers the words at 0 to 44, which include the name length and the glyph record count. Left
    // native, a length of 1 would be read as 0x01000000.
    for (size_t at = 0; at + 4 <= kCharacterRectsOffset + 4; at += 4)
        swap32(at);
    const size_t kerningCount = kCharacterRectsOffset + 4 + 44 + 12;
    swap32(kerningCount);
    EXPECT_EQ(swapped[kerningCount + 4], 0x00);
    EXPECT_EQ(swapped[kerningCount + 5], 0x41);
    StreamIntoObject<SwappedStreamReadTransfer>(*reader, swapped);
    ASSERT_EQ(reader->m_KerningValues.size(), 1u);
    EXPECT_EQ(reader->m_KerningValues[0].first.first, 65);
    EXPECT_EQ(reader->m_KerningValues[0].first.second, 86);
    ASSERT_EQ(reader->m_CharacterRects.size(), 1u);
    EXPECT_TRUE(reader->m_CharacterRects[0].flipped);
}

// Logs the references in the order visited and answers with the ID plus 100, so a written-back
// reference can be told from an untouched one.
class RecordingRemap : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags flags) override
    {
        seen.emplace_back(id, flags);
        return id + 100;
    }
    std::vector<std::pair<InstanceID, TransferMetaFlags>> seen;
};

// Runs the remap pass without and then with write-back over the same font. That order matters: the
// first pass leaves the IDs alone, so the second still sees 2, 4, 6 and 8 and one expected list
// serves both.
TEST(FontTransfer, TheRemapPassVisitsMaterialTextureThenFallbacks)
{
    ScopedManager<Font> font;
    font->m_DefaultMaterial.SetInstanceID(2);
    font->m_Texture.SetInstanceID(4);
    font->m_FallbackFonts.resize_initialized(2);
    font->m_FallbackFonts[0].SetInstanceID(6);
    font->m_FallbackFonts[1].SetInstanceID(8);
    for (bool writeBack : {false, true})
    {
        RecordingRemap remap;
        PPtrRemapTransfer transfer(remap, writeBack);
        font->RunTransfer(transfer);
        // The second number holds the reference's metadata flags and agrees with the type tree: 0
        // for the default material, 1 for the texture and the fallback fonts.
        const std::vector<std::pair<InstanceID, TransferMetaFlags>> expected {{2, 0}, {4, 1}, {6, 1}, {8, 1}};
        EXPECT_EQ(remap.seen, expected);
        EXPECT_EQ(font->m_Texture.GetInstanceID(), writeBack ? 104 : 4);
    }
    EXPECT_EQ(font->m_DefaultMaterial.GetInstanceID(), 102);
    EXPECT_EQ(font->m_FallbackFonts[1].GetInstanceID(), 108);
}

// Fonts stored in older layouts, read through their own type trees.
template<int Version, bool StoreWidth> struct StoredGlyph
{
    uint32_t index = 0;
    Rectf vert;
    float width = 0.0f; // the old name of the advance
    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class T> void Transfer(T& transfer)
    {
        // The version travels in the type tree, where the reader finds it and picks the
        // conversion. StoreWidth is separate, so a version 2 record can be written with or without
        // the old field.
        transfer.SetVersion(Version);
        transfer.Transfer(index, "index");
        TextRenderingPrivate::GlyphRectTransfer rect {vert};
        transfer.Transfer(rect, "vert");
        if constexpr (StoreWidth)
            transfer.Transfer(width, "width");
    }
};

// Writes an older layout under the type name "Font", so the reader takes it for a stored Font. A
// default instance is a version 3 grid font of 2 by 2 cells without glyph records or kerning; the
// tests change single members to get the other variations.
template<class Glyph = StoredGlyph<2, false>> struct StoredOldFont
{
    int version = 3;
    CoreString name {"Old"};
    int32_t asciiStartOffset = 32;
    bool storeLineSpacing = true;
    float lineSpacing = 0.5f;
    dynamic_array<Glyph> rects {kMemTempAlloc};
    dynamic_array<std::pair<std::pair<uint16_t, uint16_t>, float>> kerning {kMemTempAlloc};
    float pixelScale = 0.25f;
    bool storeGrid = true;
    bool gridFont = true;
    int32_t countX = 2;
    int32_t countY = 2;
    dynamic_array<std::pair<int32_t, float>> perCharacterKerning {kMemTempAlloc};

    static const char* GetTypeString() { return "Font"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.SetVersion(version);
        transfer.Transfer(asciiStartOffset, "m_AsciiStartOffset");
        // A skipped field is missing from the type tree as well as from the bytes, so the reader
        // meets a layout without it rather than a zero.
        if (storeLineSpacing)
            transfer.Transfer(lineSpacing, "m_LineSpacing");
        transfer.Transfer(rects, "m_CharacterRects");
        transfer.Transfer(kerning, "m_KerningValues");
        transfer.Transfer(pixelScale, "m_PixelScale");
        if (storeGrid)
        {
            transfer.Transfer(gridFont, "m_GridFont");
            transfer.Align();
            transfer.Transfer(countX, "m_FontCountX");
            transfer.Transfer(countY, "m_FontCountY");
            transfer.Transfer(perCharacterKerning, "m_PerCharacterKerning");
        }
    }
};

// A grid font gives its columns and rows instead of glyphs, and the read makes the records from
// them. They run left to right from the top row down; v points upwards, so the top row of two
// starts at 0.5.
TEST(FontTransfer, GridFontsOfVersion3BecomeOneRecordPerCell)
{
    StoredOldFont<> stored;
    // The kerning key is a character code, while records count from the ASCII start offset: 33 -
    // 32 = 1. The second cell therefore gets the advance 0.75 and the others keep 1.
    stored.perCharacterKerning.push_back({33, 0.75f});
    ScopedManager<Font> font;
    ReadThroughTypeTree(*font, stored);
    ASSERT_EQ(font->m_CharacterRects.size(), 4u);
    const Rectf uvs[] = {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}};
    const float advances[] = {1.0f, 0.75f, 1.0f, 1.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        const CharacterInfo& record = font->m_CharacterRects[i];
        EXPECT_EQ(record.index, i);
        EXPECT_EQ(record.uv, uvs[i]) << i;
        EXPECT_EQ(record.vert, Rectf(0, 0, 1, -1));
        EXPECT_EQ(record.advance, advances[i]);
        EXPECT_FALSE(record.flipped);
    }
    EXPECT_EQ(font->m_PixelScale, -2.0f);

    // Single precision in the stored form of the arithmetic: the last cell's edges.
    stored.perCharacterKerning.clear();
    stored.countX = 3;
    stored.countY = 1;
    ScopedManager<Font> columns;
    ReadThroughTypeTree(*columns, stored);
    ASSERT_EQ(columns->m_CharacterRects.size(), 3u);
    // The widths differ because they come from the cell's edges and not from a shared 1/3. In
    // single precision 2/3 rounds to 0.66666669, and 1 minus that is 0.33333331, while the first
    // cell has 1/3 rounded to 0.33333334.
    EXPECT_EQ(columns->m_CharacterRects[0].uv.width, 0.33333334f);
    EXPECT_EQ(columns->m_CharacterRects[2].uv.width, 0.33333331f);
    stored.countX = 1;
    stored.countY = 3;
    ScopedManager<Font> rows;
    ReadThroughTypeTree(*rows, stored);
    ASSERT_EQ(rows->m_CharacterRects.size(), 3u);
    // The bottom row starts just below zero, as 0.33333331 - 0.33333334 gives about -3e-8.
    // Clamping the value or reordering the arithmetic would fail here.
    EXPECT_LT(rows->m_CharacterRects[2].uv.y, 0.0f);
    EXPECT_GT(rows->m_CharacterRects[2].uv.y, -1e-7f);
}

// Grid counts from outside bytes are not used as read: none, negative or multiplying past what
// character codes name leave the stored scale and add no records.
TEST(FontTransfer, GridCountsOutOfBoundsAreRefused)
{
    // The last two cases have positive counts and fail on their product. In 32 bits 0x10000 x
    // 0x10000 wraps to 0 and 2 x 0x7FFFFFFF to -2, so the limit cannot be judged from a wrapped
    // product.
    const struct
    {
        int32_t x, y;
    } cases[] = {{0, 2}, {2, 0}, {-1, 4}, {0x10000, 0x10000}, {2, 0x7FFFFFFF}};
    for (const auto& counts : cases)
    {
        StoredOldFont<> stored;
        stored.countX = counts.x;
        stored.countY = counts.y;
        ScopedManager<Font> font;
        ReadThroughTypeTree(*font, stored);
        EXPECT_TRUE(font->m_CharacterRects.empty()) << counts.x << " x " << counts.y;
        EXPECT_EQ(font->m_PixelScale, 0.25f);
        // The scale is checked again after the load step, which must not treat a refused grid as a
        // converted one.
        font->OnAfterLoad(kAwakeFromFileLoad);
        EXPECT_EQ(font->m_PixelScale, 0.25f);
    }
}

TEST(FontTransfer, OlderLayoutsConvertAsTheyAreRead)
{
    // Not a grid font, or no grid fields at all: no records, the stored scale.
    for (bool storeGrid : {true, false})
    {
        StoredOldFont<> stored;
        stored.gridFont = false;
        stored.storeGrid = storeGrid;
        ScopedManager<Font> font;
        ReadThroughTypeTree(*font, stored);
        EXPECT_TRUE(font->m_CharacterRects.empty());
        EXPECT_EQ(font->m_PixelScale, 0.25f);
        EXPECT_EQ(font->m_LineSpacing, 0.5f);
    }
    // Version 1 adds the line gap, stored or not.
    for (bool storeLineSpacing : {true, false})
    {
        StoredOldFont<> stored;
        stored.version = 1;
        stored.storeGrid = false;
        stored.storeLineSpacing = storeLineSpacing;
        ScopedManager<Font> font;
        // The reader's own value counts when the field is absent: 0.25 + 1 = 1.25. A stored 0.5
        // replaces it first and becomes 1.5.
        font->m_LineSpacing = 0.25f;
        ReadThroughTypeTree(*font, stored);
        EXPECT_EQ(font->m_LineSpacing, storeLineSpacing ? 1.5f : 1.25f);
    }
    // Glyph records: version 1 takes the quad's width as advance, version 2's "width" is it.
    StoredOldFont<StoredGlyph<1, false>> old;
    // The stored font defaults to a 2 by 2 grid, so the grid fields are left out to keep cell
    // records from joining the one stored glyph.
    old.storeGrid = false;
    old.rects.resize_initialized(1);
    old.rects[0].vert = Rectf(0, 0, 7, -9);
    ScopedManager<Font> oldFont;
    ReadThroughTypeTree(*oldFont, old);
    ASSERT_EQ(oldFont->m_CharacterRects.size(), 1u);
    EXPECT_EQ(oldFont->m_CharacterRects[0].advance, 7.0f);
    StoredOldFont<StoredGlyph<2, true>> renamed;
    renamed.storeGrid = false;
    renamed.rects.resize_initialized(1);
    // 5 differs from the quad's width of 7, which tells the stored field from the version 1 rule.
    renamed.rects[0].width = 5.0f;
    renamed.rects[0].vert = Rectf(0, 0, 7, -9);
    ScopedManager<Font> renamedFont;
    ReadThroughTypeTree(*renamedFont, renamed);
    ASSERT_EQ(renamedFont->m_CharacterRects.size(), 1u);
    EXPECT_EQ(renamedFont->m_CharacterRects[0].advance, 5.0f);
}

// Kerning stored out of key order stays in that order, and every pair is still found.
TEST(FontTransfer, KerningOutOfOrderKeepsItsOrderAndIsFound)
{
    // The pairs are stored in exactly descending key order. A plain binary search for (86, 65)
    // would start at (65, 86), step right twice and miss the first entry.
    StoredOldFont<> stored;
    stored.storeGrid = false;
    stored.kerning.push_back({{86, 65}, -1.0f});
    stored.kerning.push_back({{65, 86}, -2.0f});
    stored.kerning.push_back({{65, 84}, -3.0f});
    ScopedManager<Font> font;
    ReadThroughTypeTree(*font, stored);
    ASSERT_EQ(font->m_KerningValues.size(), 3u);
    EXPECT_EQ(font->m_KerningValues[0].first, std::make_pair(uint16_t(86), uint16_t(65)));
    EXPECT_EQ(font->FindKerning(86, 65), -1.0f);
    EXPECT_EQ(font->FindKerning(65, 86), -2.0f);
    EXPECT_EQ(font->FindKerning(65, 84), -3.0f);
    EXPECT_EQ(font->FindKerning(65, 65), 0.0f);
    // The second trip uses the current layout, where writing and reading must not sort the pairs
    // either.
    const std::vector<uint8_t> bytes = StreamBytesOf(*font);
    ScopedManager<Font> copy;
    StreamIntoObject<StreamReadTransfer>(*copy, bytes);
    ASSERT_EQ(copy->m_KerningValues.size(), 3u);
    EXPECT_EQ(copy->m_KerningValues[2].first, std::make_pair(uint16_t(65), uint16_t(84)));
    EXPECT_EQ(copy->FindKerning(65, 86), -2.0f);
}

// Every prefix of a stored font and every word set to -1 or a huge count reads without a crash.
TEST(FontTransfer, DamagedStreamsReadSafely)
{
    // The arrays filled below hold at least one element each, so both their counts and their
    // contents are there to be damaged.
    ScopedManager<Font> font;
    font->SetName("Damaged");
    Fill(font->m_CharacterRects, 2, CharacterInfo());
    font->m_KerningValues.push_back({{65, 86}, -1.0f});
    Fill(font->m_FontData, 8, 'x');
    font->m_FontNames.emplace_back("Name");
    font->m_FallbackFonts.resize_initialized(1);
    ReadDamagedStreams<Font>(StreamBytesOf(*font), [](Font&) {});
}
} // namespace
