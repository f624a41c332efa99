#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"
#include "Runtime/Fonts/Layout/RichTextTag.h"
#include "Runtime/Fonts/Layout/TextFormatStack.h"
#include "Runtime/Fonts/Layout/UIVertex.h"

#include <cstdint>

namespace TextRenderingPrivate
{
class Font;

// What one layout is asked for; fixed when the generator is made.
struct TextMeshSettings
{
    Font* font = nullptr; // the caller guarantees one
    ColorRGBA32 color {255, 255, 255, 255};
    int32_t fontSize = 0; // 0: the font's own size
    int32_t style = 0; // 1 bold, 2 italic
    bool richText = true;
    Vector2f extents; // x: wrap width (wrapping only above 0), y: height available
    int32_t alignment = 0; // 0 left, 1 centre, 2 right, others leave lines where they are
    int32_t tabSize = 4; // in spaces
    float scale = 1.0f; // applied to "size" tags
    float sizeRatio = 1.0f; // applied to the font size (best fit)
    float lineSpacing = 1.0f;
    float pixelsPerUnit = 1.0f;
    bool pixelSnapping = true;
    bool generateOutOfBounds = false;
    bool alignByGeometry = false;
};

// Lays out one UTF-16 string for one font from the origin, x to the right and y down from the top
// of the first line: four vertices per character position into the caller's array, triangle
// indices per material, cursor positions, widths and line records. Callers place the text.
// The output's size bounds the characters laid out; its vertices keep whatever the layout does
// not write (normal, uv1, tangent; colour and uv0 of flat quads).
class TextMeshGenerator
{
public:
    static constexpr int kMaxCharacters = 16382; // 4 * 16382 + 3 is the last 16-bit vertex index
    static constexpr int kMaxMaterials = 8;

    TextMeshGenerator(const UTF16String& text, const TextMeshSettings& settings, dynamic_array<UI::UIVertex>& output);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Answers whether the first line fits into the height.
    bool Prepare();
    // Answers the fit flag.
    bool Generate();
    Rectf GetTextRect() const;

    void OffsetCharacters(Vector2f offset, int first, int count);
    static Vector3f ComputeAnchorOffset(Vector2f extents, int anchor, Vector2f pivot, bool round, float textHeight);

    int GetVertexCount() const { return m_VertexCount; }
    int GetMaterialCount() const { return m_MaterialCount; }
    const dynamic_array<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    // The index list of material 0 may be pointed at the caller's scratch memory before Generate.
    dynamic_array<uint16_t>& GetIndices(int material) { return m_Indices[material]; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const dynamic_array<float>& GetCharacterWidths() const { return m_Widths; }
    const dynamic_array<UI::UILineInfo>& GetLines() const { return m_Lines; }
    float GetLastLineHeight() const { return m_LineHeight; }
    int GetCharacterLimit() const { return m_CharacterLimit; }
    int GetPixelSize() const { return m_PixelSize; }
    const RichTextTags& GetTags() const { return m_Tags; }

    // Line height at a size: the font's line spacing scaled from its own size.
    static float LineHeightForSize(const Font& font, int size);

private:
    float Snap(float value) const;
    const TextFormat& CurrentFormat() const { return m_Formats.Top(); }
    UI::UIVertex* CharacterVertices(int character) { return m_Output.data() + 4 * character; }
    void AddFlatQuad(float left, float right);
    void AddTriangles(int character);
    void TruncateTo(int keptCharacters, int droppedCharacters);

    bool ProcessTags();
    bool AddQuadTag(const RichTextTag& tag);
    bool AddGlyph(uint16_t character);
    void AddSpace();
    bool AddTab();
    bool EndLine();
    bool WrapLine();
    void AlignLine(int first, int widthIndex, int last);
    void MoveVerticesDown(int first, int last, float height);

    // The lists' memory, kept per thread from one generator to the next (none for a generator
    // made while another is alive on the thread).
    struct Storage;
    static Storage* BorrowStorage();
    Storage* m_Storage;

    dynamic_array<uint16_t> m_Text;
    TextMeshSettings m_Settings;
    dynamic_array<UI::UIVertex>& m_Output;
    int m_PixelSize = 0;

    RichTextTags m_Tags;
    size_t m_NextTag = 0;
    dynamic_array<uint16_t> m_Indices[kMaxMaterials];
    int m_MaterialCount = 1;
    TextFormatStack m_Formats;

    int m_Index = 0;
    int m_PreviousGlyph = -1;
    int m_LineStart = 0;
    int m_WordStart = 0;
    int m_WordEnd = 0;
    int m_Whitespace = 0;
    int m_CharacterLimit = 0;
    int m_TabWidth = 0;

    Vector3f m_Pen;
    float m_LineHeight = 0.0f;
    float m_BaseLineHeight = 0.0f;
    float m_LineGap = 0.0f;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_WordX = 0.0f;
    float m_MaxWidth = 0.0f;
    bool m_Fits = false;

    dynamic_array<Vector2f> m_CursorPositions;
    dynamic_array<float> m_Widths;
    dynamic_array<float> m_Heights;
    dynamic_array<UI::UILineInfo> m_Lines;
    int m_VertexCount = 0;
};
} // namespace TextRenderingPrivate
