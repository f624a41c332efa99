#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Fonts/CharacterInfo.h"
#include "Runtime/Fonts/FontAtlasPacker.h"
#include "Runtime/Fonts/Layout/RichTextTag.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>
#include <map>

namespace Radir
{
class Material;
}
class Texture;
class Texture2D;
struct FT_FaceRec_;

namespace TextRenderingPrivate
{
// A face of a family in a style (bit 0 bold, bit 1 italic); names compare byte by byte, a prefix
// first.
struct FontFaceKey
{
    CoreString name;
    int32_t style = 0;

    bool operator<(const FontFaceKey& other) const
    {
        const int order = name.compare(other.name);
        return order != 0 ? order < 0 : style < other.style;
    }
};

// A Font's opened faces; a null face records a failed open and counts as no face afterwards.
using FontFaceCache = std::map<FontFaceKey, FT_FaceRec_*, std::less<FontFaceKey>,
    LabelledAllocator<std::pair<const FontFaceKey, FT_FaceRec_*>, kMemFont>>;

// One drawn glyph as the atlas takes it: 8-bit coverage valid until the next glyph is drawn.
struct GlyphBitmap
{
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    Rectf quad; // relative to the pen, height negative, in unscaled units
    float advance = 0.0f;
};

// The font asset. Fonts whose glyphs are baked into their texture answer from "m_CharacterRects";
// a dynamic font ("m_ConvertCase" -2) draws glyphs from its font file (or installed faces) with
// FreeType into an 8-bit atlas that it packs, grows and rebuilds. Main thread only, except the
// transfers, which also run on the loading thread.
class Font : public NamedObject
{
    RADIR_OBJECT_CLASS(Font, NamedObject, 128)

public:
    static constexpr int32_t kDynamicFont = -2;
    static constexpr int32_t kMaxFontSize = 500;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    static void InitializeClass();
    static void CleanupClass();

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    // Glyph lookup (FontGlyphCache.cpp).
    bool GetCharacterInfo(uint32_t character, int size, uint32_t style, Rectf& vert, Rectf& uv, bool& flipped);
    float GetAdvance(uint32_t character, int size, uint32_t style);
    bool IsCharacterInTexture(uint32_t character, int size, uint32_t style);
    bool HasCharacter(uint32_t character, int size, uint32_t style);
    // Makes a dynamic font hold every character of the text in its atlas, at the size and style
    // its markup tags (in text order; empty for plain text) give each character; false when the
    // atlas cannot hold them or has no texture to write into.
    bool RequestCharacters(
        const uint16_t* characters, int count, int size, uint32_t style, const RichTextTags& tags, float scale);
    int GetCharacterIndexAtWidth(const uint16_t* characters, int count, int size, uint32_t style, float width);
    int32_t GetTextureInstanceID() const;
    // The adjustment between two characters, 0 when the table has no entry. The stored order is
    // kept; the lookup bisects a sorted copy.
    float FindKerning(uint16_t first, uint16_t second) const;

    // The atlas (FontAtlas.cpp).
    bool ResetCachedTexture();
    void GrowTexture(int largestSize);
    bool AddCharacterToTexture(uint32_t character, int size, uint32_t style, float scale);
    void AddCharacterInfo(
        uint32_t character, const Rectf& uv, const Rectf& vert, bool flipped, int size, uint32_t style, float advance);
    void RebuildLookupTables();

    // Faces and glyph drawing (FontFaces.cpp).
    const uint8_t* RenderGlyph(uint32_t character, int size, float scale, uint32_t style, GlyphBitmap& glyph);
    // The first face that holds the character, with the character's index in it when asked.
    FT_FaceRec_* FindFace(uint32_t character, uint32_t style, uint32_t* glyphIndex = nullptr);
    FT_FaceRec_* FindFaceForStyle(const CoreString& name, uint32_t style, uint32_t character, uint32_t& glyphIndex);
    void LoadMemoryFace();
    const FontFaceCache& GetFaceCache() const { return m_FaceCache; }

    uint32_t GetTextureWidth() const { return m_TexWidth; }
    uint32_t GetTextureHeight() const { return m_TexHeight; }
    uint32_t GetCellSize() const { return m_CellSize; }
    int32_t GetCellIndex() const { return m_CellIndex; }
    const FontAtlasPacker& GetPacker() const { return m_Packer; }
    size_t GetDynamicTableSize() const { return m_DynamicTable.size(); }

    // Serialized members; their names are the stored names.
    int32_t m_AsciiStartOffset = 0;
    float m_Tracking = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Radir::Material> m_DefaultMaterial;
    dynamic_array<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    dynamic_array<KerningEntry> m_KerningValues;
    float m_PixelScale = 0.1f;
    dynamic_array<char> m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    dynamic_array<CoreString> m_FontNames;
    dynamic_array<PPtr<Font>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

private:
    template<class TransferFunction> void TransferCharacterRects(TransferFunction& transfer);
    template<class TransferFunction> void TransferKerningValues(TransferFunction& transfer);
    void ConvertGridFont(TypeTreeReadTransfer& transfer);

    FT_FaceRec_* FindFaceAndIndex(uint32_t character, uint32_t style, uint32_t& glyphIndex);
    uint32_t ToTableIndex(uint32_t character) const;
    // Normalises the size and refuses overrides on fonts that are not dynamic.
    void CheckSizeAndStyle(int& size, uint32_t& style) const;
    CharacterInfo* FindRecord(uint32_t index, int size, uint32_t style);
    void EnterIntoTables(const CharacterInfo& record);
    Texture2D* GetAtlasTexture() const;
    void NotifyTextureRebuilt();
    void SortKerningForLookup() const;

    FT_FaceRec_* GetCachedFace(const FontFaceKey& key);
    FT_FaceRec_* OpenSystemFace(const FontFaceKey& key);
    bool ComputeMetrics(const dynamic_array<CoreString>& names);
    void ReleaseFaces();
    // Fonts can outlive the library (class clean-up runs before the last objects go): its faces
    // went with it and are only forgotten.
    void ForgetFacesOfAnEarlierLibrary();

    // A dynamic-table entry: the record's key and where the record is in m_DynamicRecords.
    struct DynamicTableKey
    {
        uint32_t index;
        int32_t size;
        int32_t style;
        uint32_t record;
    };
    static_assert(sizeof(DynamicTableKey) == 16);

    CharacterInfo m_DirectTable[256];
    // Sorted by (index, size, style). Glyphs usually come size by size while the keys sort by
    // character first, so most inserts land mid-table: the keys move, the records stay in the
    // order they were entered.
    dynamic_array<DynamicTableKey> m_DynamicTable;
    dynamic_array<CharacterInfo> m_DynamicRecords;
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    uint32_t m_CellSize = 1;
    int32_t m_CellIndex = 0;
    FontAtlasPacker m_Packer;
    FontFaceCache m_FaceCache;
    uint32_t m_FaceGeneration = 0;
    mutable dynamic_array<KerningEntry> m_SortedKerning;
    mutable bool m_KerningSorted = false;
};
} // namespace TextRenderingPrivate
