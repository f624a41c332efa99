// Dynamic-font glyph work, each beside a peer of a different design:
// - drawing and uploading 2,000 glyphs (95 printable characters at 21 sizes) into a font's atlas,
//   beside a bare FreeType loop that loads, renders and copies the same glyphs of the same face
//   (in the same iteration, with the ratio);
// - packing those glyphs' rectangles into 256-pixel cells, beside stb_rect_pack (skyline) packing
//   the same rectangles into 256 x 256 bins; both report how full their cells are;
// - laying out 2,000 characters of marked-up text, beside a plain sum of the same FreeType
//   advances (the floor) and HarfBuzz shaping the same string; a text-mesh cache hit beside a miss.
#include "Runtime/CoreServices/Benchmarks/BenchmarkClocks.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkMainThread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/Fonts/Layout/CachedTextMesh.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Fonts/Layout/TextMeshGenerator.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
using TextRenderingPrivate::Font;
using TextRenderingPrivate::FontAtlasPacker;

constexpr const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kAtlasSide = 2048;
constexpr int kCellSide = 256;

// A device whose sub-image uploads land in one CPU copy of the atlas, as a driver's copy would.
class CopyingDevice : public RecordingGfxDevice
{
public:
    CopyingDevice()
        : RecordingGfxDevice(8)
        , pixels(size_t(kAtlasSide) * kAtlasSide)
    {
    }
    void UploadTextureSubData2D(
        int32_t, const uint8_t* data, size_t, int, int x, int y, int width, int height, int, int) override
    {
        if (data == nullptr || x < 0 || y < 0 || x + width > kAtlasSide || y + height > kAtlasSide)
            return;
        for (int row = 0; row < height; ++row)
            std::memcpy(
                &pixels[size_t(y + row) * kAtlasSide + size_t(x)], data + size_t(row) * size_t(width), size_t(width));
    }
    std::vector<uint8_t> pixels;
};

struct WantedGlyph
{
    uint32_t character;
    int size;
};

std::vector<WantedGlyph> TwoThousandGlyphs()
{
    std::vector<WantedGlyph> glyphs;
    for (int size = 10; size <= 30; ++size)
        for (uint32_t character = 32; character < 127; ++character)
            glyphs.push_back(WantedGlyph {character, size});
    return glyphs;
}

Font& BenchmarkFont()
{
    static Font* font = []
    {
        StartBenchmarkMainThread();
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterMaterials();
        RegisterMeshRendering();
        RegisterFonts();
        StartObjectModelForTests();
        static CopyingDevice device;
        SetGfxDevice(&device);
        GetGraphicsCaps().maxTextureSize = 4096;
        auto* texture = static_cast<Texture2D*>(
            Object::CreateByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        auto* made = static_cast<Font*>(Object::CreateByClassID(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
        std::ifstream file(kFacePath, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        made->m_ConvertCase = Font::kDynamicFont;
        made->m_FontSize = 16;
        made->m_FontData.assign(bytes.begin(), bytes.end());
        made->m_FontNames.emplace_back("Arial");
        made->m_Texture = texture;
        made->OnAfterLoad(kAwakeFromFileLoad);
        // 256 x 256 -> 2048 x 2048, cells of 256.
        for (int i = 0; i < 6; ++i)
            made->GrowTexture(64);
        return made;
    }();
    return *font;
}

// The peer: FreeType alone, the same face from memory, each glyph loaded, rendered and copied
// into rows of a CPU atlas.
class BareFreeTypeAtlas
{
public:
    BareFreeTypeAtlas()
        : m_Atlas(size_t(kAtlasSide) * kAtlasSide)
    {
        std::ifstream file(kFacePath, std::ios::binary);
        m_Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        FT_Init_FreeType(&m_Library);
        FT_New_Memory_Face(m_Library, reinterpret_cast<const FT_Byte*>(m_Bytes.data()), FT_Long(m_Bytes.size()), 0, &m_Face);
    }
    ~BareFreeTypeAtlas()
    {
        FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }
    BareFreeTypeAtlas(const BareFreeTypeAtlas&) = delete;
    BareFreeTypeAtlas& operator=(const BareFreeTypeAtlas&) = delete;

    void Render(const std::vector<WantedGlyph>& glyphs)
    {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (const WantedGlyph& glyph : glyphs)
        {
            FT_Set_Char_Size(m_Face, 0, glyph.size * 64, 72, 72);
            if (FT_Load_Char(m_Face, glyph.character, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0)
                continue;
            const FT_Bitmap& bitmap = m_Face->glyph->bitmap;
            if (x + int(bitmap.width) > kAtlasSide)
            {
                x = 0;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            for (unsigned row = 0; row < bitmap.rows && y + int(row) < kAtlasSide; ++row)
                std::memcpy(&m_Atlas[size_t(y + int(row)) * kAtlasSide + size_t(x)],
                    bitmap.buffer + row * size_t(bitmap.pitch), bitmap.width);
            x += int(bitmap.width) + 1;
            rowHeight = std::max(rowHeight, int(bitmap.rows));
        }
        benchmark::DoNotOptimize(m_Atlas.data());
    }

private:
    std::vector<char> m_Bytes;
    std::vector<uint8_t> m_Atlas;
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

// The font's path (an emptied atlas, then each glyph rendered, placed, uploaded and entered in the
// tables) beside the bare FreeType loop in the same iteration: font_ms and freetype_ms are their
// thread CPU times per 2,000 glyphs, ratio the one over the other.
void BM_FontRenderAndUpload2000Glyphs(benchmark::State& state)
{
    Font& font = BenchmarkFont();
    const std::vector<WantedGlyph> glyphs = TwoThousandGlyphs();
    BareFreeTypeAtlas peer;
    double fontSeconds = 0.0;
    double peerSeconds = 0.0;
    for (auto _ : state)
    {
        const double start = BenchmarkClocks::ThreadCpuSeconds();
        if (!font.ResetCachedTexture())
            state.SkipWithError("the atlas could not be reset");
        for (const WantedGlyph& glyph : glyphs)
            if (!font.AddCharacterToTexture(glyph.character, glyph.size, 0, 1.0f))
                state.SkipWithError("the atlas is full");
        const double middle = BenchmarkClocks::ThreadCpuSeconds();
        peer.Render(glyphs);
        peerSeconds += BenchmarkClocks::ThreadCpuSeconds() - middle;
        fontSeconds += middle - start;
    }
    const double iterations = double(state.iterations());
    state.counters["font_ms"] = fontSeconds / iterations * 1e3;
    state.counters["freetype_ms"] = peerSeconds / iterations * 1e3;
    state.counters["ratio"] = peerSeconds > 0.0 ? fontSeconds / peerSeconds : 0.0;
    state.counters["goal_ratio"] = 1.5;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(glyphs.size()));
}
BENCHMARK(BM_FontRenderAndUpload2000Glyphs)->Unit(benchmark::kMillisecond);

void BM_BareFreeTypeRender2000Glyphs(benchmark::State& state)
{
    BareFreeTypeAtlas peer;
    const std::vector<WantedGlyph> glyphs = TwoThousandGlyphs();
    for (auto _ : state)
        peer.Render(glyphs);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(glyphs.size()));
}
BENCHMARK(BM_BareFreeTypeRender2000Glyphs)->Unit(benchmark::kMillisecond);

// The glyph rectangles (spacing 1) of the 2,000 glyphs, measured once with FreeType.
const std::vector<std::pair<int, int>>& GlyphRects()
{
    static const std::vector<std::pair<int, int>> rects = []
    {
        std::vector<std::pair<int, int>> made;
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        FT_Init_FreeType(&library);
        FT_New_Face(library, kFacePath, 0, &face);
        for (const WantedGlyph& glyph : TwoThousandGlyphs())
        {
            FT_Set_Char_Size(face, 0, glyph.size * 64, 72, 72);
            FT_Load_Char(face, glyph.character, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
            int width = int(face->glyph->bitmap.width);
            int height = int(face->glyph->bitmap.rows);
            if (width > height)
                std::swap(width, height); // the atlas stores wide glyphs turned
            made.emplace_back(width + 1, height + 1);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return made;
    }();
    return rects;
}

void ReportOccupancy(benchmark::State& state, int64_t usedArea, int cells)
{
    state.counters["cells"] = double(cells);
    state.counters["occupancy"] = double(usedArea) / (double(cells) * kCellSide * kCellSide);
}

// The glyphs packed in order into 256-pixel cells, opening the next cell with what did not fit;
// the cell count, and the area packed.
int PackWithAtlasPacker(FontAtlasPacker& packer, int64_t& area)
{
    packer.Reset();
    int cells = 1;
    area = 0;
    for (const auto& [width, height] : GlyphRects())
    {
        int32_t x = 0;
        int32_t y = 0;
        while (!packer.Place(width, height, kCellSide, x, y))
        {
            packer.Reset();
            ++cells;
        }
        area += int64_t(width) * height;
    }
    return cells;
}

// The peer: stb_rect_pack fills one 256 x 256 bin at a time with the glyphs in the same order,
// opening the next bin with what did not fit.
int PackWithStbRectPack(std::vector<stbrp_node>& nodes, std::vector<stbrp_rect>& rects, int64_t& area)
{
    const auto& source = GlyphRects();
    int cells = 0;
    area = 0;
    size_t next = 0;
    while (next < source.size())
    {
        stbrp_context context;
        stbrp_init_target(&context, kCellSide, kCellSide, nodes.data(), int(nodes.size()));
        stbrp_setup_allow_out_of_mem(&context, 0);
        ++cells;
        // In order, one at a time, as glyphs arrive: the atlas cannot wait for a whole text.
        size_t placed = 0;
        for (size_t i = next; i < source.size(); ++i)
        {
            stbrp_rect& rect = rects[i];
            rect.id = int(i);
            rect.w = source[i].first;
            rect.h = source[i].second;
            if (!stbrp_pack_rects(&context, &rect, 1))
                break;
            area += int64_t(rect.w) * rect.h;
            ++placed;
        }
        next += placed;
        if (placed == 0)
            break;
    }
    return cells;
}

// The atlas packer beside stb_rect_pack in each iteration: the ratio of their times, and the
// cells each needed (the same occupancy is the condition of the ratio).
void BM_FontAtlasPackerPack2000Glyphs(benchmark::State& state)
{
    FontAtlasPacker packer;
    std::vector<stbrp_node> nodes(kCellSide);
    std::vector<stbrp_rect> rects(GlyphRects().size());
    int cells = 0;
    int stbCells = 0;
    int64_t area = 0;
    double own = 0.0;
    double peer = 0.0;
    for (auto _ : state)
    {
        const double start = BenchmarkClocks::ThreadCpuSeconds();
        cells = PackWithAtlasPacker(packer, area);
        const double middle = BenchmarkClocks::ThreadCpuSeconds();
        int64_t stbArea = 0;
        stbCells = PackWithStbRectPack(nodes, rects, stbArea);
        const double end = BenchmarkClocks::ThreadCpuSeconds();
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(stbArea);
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(middle - start);
    }
    ReportOccupancy(state, area, cells);
    state.counters["stb_cells"] = double(stbCells);
    state.counters["ratio"] = peer > 0.0 ? own / peer : 0.0;
    state.counters["goal_ratio"] = 1.5;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(GlyphRects().size()));
}
BENCHMARK(BM_FontAtlasPackerPack2000Glyphs)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StbRectPackPack2000Glyphs(benchmark::State& state)
{
    std::vector<stbrp_node> nodes(kCellSide);
    std::vector<stbrp_rect> rects(GlyphRects().size());
    int cells = 0;
    int64_t area = 0;
    for (auto _ : state)
    {
        cells = PackWithStbRectPack(nodes, rects, area);
        benchmark::DoNotOptimize(area);
    }
    ReportOccupancy(state, area, cells);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(GlyphRects().size()));
}
BENCHMARK(BM_StbRectPackPack2000Glyphs)->Unit(benchmark::kMicrosecond);

// About 2,000 UTF-16 units of prose with a little markup, laid out at the font's own size.
const std::u16string& LayoutText()
{
    static const std::u16string text = []
    {
        std::u16string made;
        while (made.size() < 2000)
            made += u"The quick brown fox jumps over the <b>lazy</b> dog, then naps in the warm sun. ";
        made.resize(2000);
        return made;
    }();
    return text;
}

void BM_TextMeshGeneratorLayout2000Characters(benchmark::State& state)
{
    Font& font = BenchmarkFont();
    const std::u16string& text = LayoutText();
    UTF16String borrowed;
    borrowed.Borrow(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()));
    dynamic_array<UI::UIVertex> vertices(4 * text.size() + 4, UI::UIVertex(), kMemTempAlloc);
    TextRenderingPrivate::TextMeshSettings settings;
    settings.font = &font;
    settings.extents = Vector2f(600.0f, 1e9f);
    for (auto _ : state)
    {
        TextRenderingPrivate::TextMeshGenerator generator(borrowed, settings, vertices);
        generator.Prepare();
        benchmark::DoNotOptimize(generator.Generate());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_TextMeshGeneratorLayout2000Characters)->Unit(benchmark::kMicrosecond);

// The floor: the same characters' FreeType advances at 16 pixels, looked up and summed.
void BM_FreeTypeAdvanceSum2000Characters(benchmark::State& state)
{
    static const std::vector<float> advances = []
    {
        std::vector<float> table(128, 0.0f);
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFacePath, 0, &face) != 0)
            return table;
        FT_Set_Pixel_Sizes(face, 0, 16);
        for (FT_ULong c = 32; c < 128; ++c)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
                table[c] = float(face->glyph->advance.x) / 64.0f;
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return table;
    }();
    const std::u16string& text = LayoutText();
    for (auto _ : state)
    {
        float x = 0.0f;
        for (char16_t c : text)
            x += advances[size_t(c) & 127];
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_FreeTypeAdvanceSum2000Characters)->Unit(benchmark::kMicrosecond);

// The peer of another design: HarfBuzz shaping the same string with the same face at 16 pixels.
void BM_HarfBuzzShape2000Characters(benchmark::State& state)
{
    static hb_font_t* font = []
    {
        hb_blob_t* blob = hb_blob_create_from_file(kFacePath);
        hb_face_t* face = hb_face_create(blob, 0);
        hb_font_t* made = hb_font_create(face);
        hb_font_set_scale(made, 16 * 64, 16 * 64);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
        return made;
    }();
    const std::u16string& text = LayoutText();
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state)
    {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(
            buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0, int(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
    }
    hb_buffer_destroy(buffer);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_HarfBuzzShape2000Characters)->Unit(benchmark::kMicrosecond);

TextRenderingPrivate::CachedTextMesh* RequestCachedText(Font& font)
{
    static const UTF16String text(std::string_view("Score: 12345  Lives: 3  Level 7"));
    return TextRenderingPrivate::GetCachedTextMesh(
        text, &font, 0, 0, true, true, ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
}

void BM_TextMeshCacheHit(benchmark::State& state)
{
    Font& font = BenchmarkFont();
    RequestCachedText(font);
    for (auto _ : state)
        benchmark::DoNotOptimize(RequestCachedText(font));
    TextRenderingPrivate::FlushTextMeshCache();
}
BENCHMARK(BM_TextMeshCacheHit);

void BM_TextMeshCacheMiss(benchmark::State& state)
{
    Font& font = BenchmarkFont();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(RequestCachedText(font));
        TextRenderingPrivate::FlushTextMeshCache();
    }
}
BENCHMARK(BM_TextMeshCacheMiss);
} // namespace
