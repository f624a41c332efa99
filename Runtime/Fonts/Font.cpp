/*
 * Carries a font object from class start-up through loading to kerning lookup. Reading an old grid
 * font builds one record per cell and leaves the pixel scale negative; OnAfterLoad recognises that
 * sign, rescales the records by the texture's width and only then rebuilds the lookup tables. A
 * dynamic font goes on to load its face and empty its atlas. Kerning pairs are searched in a
 * sorted copy made on the first lookup.
 */
#include "Runtime/Fonts/Font.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/FontTransfer.h"
#include "Runtime/Fonts/FreeTypeLibrary.h"
#include "Runtime/Fonts/ITextRendering.h"
#include "Runtime/Fonts/Scripting/TextManagedClasses.h"
#include "Runtime/Fonts/SystemFontTables.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace TextRenderingPrivate
{
RADIR_IMPLEMENT_OBJECT_CLASS(Font)
RADIR_IMPLEMENT_RUN_TRANSFER(Font)

namespace
{
// A grid font's cells are character codes: more than 16-bit codes can name is damage.
constexpr int64_t kMaxGridCells = 65536;
} // namespace

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_CharacterRects(kMemFont)
    , m_KerningValues(kMemFont)
    , m_FontData(kMemFont)
    , m_FontNames(kMemFont)
    , m_FallbackFonts(kMemFont)
    , m_DynamicTable(kMemFont)
    , m_DynamicRecords(kMemFont)
    , m_FaceGeneration(GetFreeTypeGeneration())
    , m_SortedKerning(kMemFont)
{
}

Font::~Font()
{
    ReleaseFaces();
}

void Font::InitializeClass()
{
    CreateFallbackFontLists();
    InitializeFreeType(GetEngineFreeTypeMemory());
    // Lets records stored with a "width" field load it into advance.
    TypeTreeReadTransfer::RegisterFieldRename("CharacterInfo", "width", "advance");
}

void Font::CleanupClass()
{
    ShutdownFreeType();
    DestroySystemFontTables();
    DestroyFallbackFontLists();
}

void Font::Reset()
{
    Super::Reset();
    m_Tracking = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

// Grid fonts of version 3 and older stored only their cell counts: one record per cell, in rows
// from the top, and a negative pixel scale that the after-load step turns into the real one.
void Font::ConvertGridFont(TypeTreeReadTransfer& transfer)
{
    bool gridFont = false;
    transfer.Transfer(gridFont, "m_GridFont");
    if (!gridFont)
        return;
    int32_t countX = 0;
    int32_t countY = 0;
    transfer.Transfer(countX, "m_FontCountX");
    transfer.Transfer(countY, "m_FontCountY");
    // Counts as stored would divide by zero or allocate whatever they multiply to.
    if (countX < 1 || countY < 1 || int64_t(countX) * countY > kMaxGridCells)
        return;
    // The negative sign marks a scale still counted in columns, which OnAfterLoad must divide by
    // the texture width.
    m_PixelScale = -float(countX);
    dynamic_array<std::pair<int32_t, float>> perCharacterKerning(kMemTempAlloc);
    transfer.Transfer(perCharacterKerning, "m_PerCharacterKerning");

    // The 64-bit check above caps this product at 65536, so it cannot overflow.
    const int32_t cells = countX * countY;
    dynamic_array<float> advances(size_t(cells), kMemTempAlloc);
    // A cell without a kerning entry advances by one whole cell.
    std::fill(advances.begin(), advances.end(), 1.0f);
    for (const auto& [character, advance] : perCharacterKerning)
    {
        // Entries are keyed by character code: with an offset of 32, character 65 sets cell 33.
        // Codes outside the grid are ignored, and the last of several entries for one character
        // wins.
        const int64_t cell = int64_t(character) - m_AsciiStartOffset;
        if (cell >= 0 && cell < cells)
            advances[size_t(cell)] = advance;
    }
    const float a = 1.0f / float(countX);
    const float b = 1.0f / float(countY);
    for (int32_t i = 0; i < cells; ++i)
    {
        const int16_t column = int16_t(i % countX);
        const int16_t row = int16_t(i / countX);
        CharacterInfo record;
        record.index = uint32_t(i);
        record.uv.x = float(column) * a;
        // Rows count down from the top while v grows upwards. In a 16 by 8 grid, cell 17 is column
        // 1, row 1: x is 0.0625, top 0.875 and y 0.75.
        const float top = 1.0f - float(row) * b;
        record.uv.y = top - b;
        // Taken as the difference between the rounded edges, so it can differ from a in the last
        // bits.
        record.uv.width = (a + record.uv.x) - record.uv.x;
        record.uv.height = top - record.uv.y;
        // A unit quad with negative height; OnAfterLoad replaces it once the texture's width is
        // known.
        record.vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        record.advance = advances[size_t(i)];
        m_CharacterRects.push_back(record);
    }
}

// The font's own texture wins if its ID resolves to an object; otherwise the material's _MainTex
// is used, and 0 means neither was found.
int32_t Font::GetTextureInstanceID() const
{
    if (DereferencePPtr(m_Texture.GetInstanceID()) != nullptr)
        return m_Texture.GetInstanceID();
    Radir::Material* material = m_DefaultMaterial;
    if (material != nullptr && FastPropertyName::IsRegistryCreated())
    {
        int32_t mainTex = FastPropertyName::kInvalid;
        FastPropertyName::Init(mainTex, "_MainTex");
        if (Texture* texture = material->GetTexture(mainTex))
            return texture->GetInstanceID();
    }
    return 0;
}

void Font::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // With 16 columns and a 256-pixel texture the scale becomes 16 / 256 = 0.0625, so quads grow
    // to 16 units, an advance of 1 becomes 16 and a line spacing of 0.1 becomes 1.6. Without a
    // usable texture the scale is 1. Either way it ends positive, which keeps a second load from
    // dividing the values again.
    if (m_PixelScale < 0.0f)
    {
        const auto* texture = Object::DynamicCast<Texture>(DereferencePPtr(GetTextureInstanceID()));
        const float scale
            = texture != nullptr && texture->GetDataWidth() > 0 ? -m_PixelScale / float(texture->GetDataWidth()) : 1.0f;
        m_PixelScale = scale;
        for (CharacterInfo& record : m_CharacterRects)
        {
            record.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
            record.advance /= scale;
        }
        m_LineSpacing /= scale;
    }
    RebuildLookupTables();
    if (IsDynamic())
    {
        // Loading continues after the error, with one substitute name so that the list is not
        // empty.
        if (m_FontNames.empty())
        {
            RADIR_LOG_ERROR_OBJECT("Font does not contain font names!", GetInstanceID());
            m_FontNames.emplace_back("Arial");
        }
        LoadMemoryFace();
        ResetCachedTexture();
        if (mode == kAwakeDefault || (mode & 1) != 0)
            NotifyTextureRebuilt();
    }
    // Cached text meshes are flushed for grid and dynamic fonts alike, unless bit 0 of the mode is
    // set.
    if ((mode & 1) == 0)
    {
        if (TextRendering::ITextRendering* text = GetITextRendering())
            text->FlushTextMeshCache();
    }
}

// Returns quietly when the script classes are not available or this font has no managed wrapper.
void Font::NotifyTextureRebuilt()
{
    const TextManagedClasses* classes = GetTextManagedClasses();
    ScriptingMethodPtr method = classes != nullptr ? classes->invokeTextureRebuilt : nullptr;
    if (method == nullptr || ::GetManagedWrapper(this) == nullptr)
        return;
    InvokeStaticWithNativeObject(method, this);
}

// The sort is stable, so entries for the same pair keep their stored order and FindKerning returns
// the first. Code that changes m_KerningValues must also clear m_KerningSorted, or lookups keep
// using the old copy.
void Font::SortKerningForLookup() const
{
    m_SortedKerning.assign(m_KerningValues.begin(), m_KerningValues.end());
    std::stable_sort(m_SortedKerning.begin(), m_SortedKerning.end(),
        [](const KerningEntry& a, const KerningEntry& b) { return a.first < b.first; });
    m_KerningSorted = true;
}

float Font::FindKerning(uint16_t first, uint16_t second) const
{
    if (!m_KerningSorted)
        SortKerningForLookup();
    const KerningKey key(first, second);
    const auto found = std::lower_bound(m_SortedKerning.begin(), m_SortedKerning.end(), key,
        [](const KerningEntry& entry, const KerningKey& wanted) { return entry.first < wanted; });
    // The search stops at the first key not below the wanted one, which may be another pair, hence
    // the equality test. An unlisted pair adjusts by 0.
    return found != m_SortedKerning.end() && found->first == key ? found->second : 0.0f;
}
} // namespace TextRenderingPrivate
