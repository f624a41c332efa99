/*
 * Turns a string into quads, four vertices per character position, in a single walk from the first
 * character to the limit. Prepare must run before Generate: it resolves the tags, requests the
 * glyphs and sizes the lists that the walk writes into. Vertices, cursor positions, widths and
 * heights share one character index, so even characters that draw nothing fill their slot.
 * Characters are first placed with the baseline at the pen; when EndLine or WrapLine closes a
 * line, it aligns it and moves its vertices down by the ascent. The lists are borrowed from the
 * thread on construction and handed back on destruction.
 */
#include "Runtime/Fonts/Layout/TextMeshGenerator.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/ObjectModel/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace TextRenderingPrivate
{
namespace
{
// Requested by itself in Prepare, because the tab width needs the advance of a space even when the
// text has none.
constexpr uint16_t kLayoutSpace[] = {' '};

// Pixel sizes and tab steps come from floats that markup or a caller can make huge.
int32_t ClampToInt(double value)
{
    // The comparison is negated so that NaN enters this branch too and becomes 0. Converting an
    // out-of-range double to int32_t would be undefined.
    if (!(value > -2147483648.0))
        return value != value ? 0 : std::numeric_limits<int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    // Cuts toward zero, so 10.9 gives 10; a caller that wants rounding adds 0.5 and floors first.
    return int32_t(value);
}
} // namespace

struct TextMeshGenerator::Storage
{
    // Set from BorrowStorage until the owning generator's destructor has returned every list.
    bool inUse = false;
    dynamic_array<uint16_t> text = dynamic_array<uint16_t>(kMemFont);
    RichTextTags tags = RichTextTags(kMemFont);
    // One initializer per material, so that each list carries the font memory label; the number
    // must follow kMaxMaterials.
    dynamic_array<uint16_t> indices[kMaxMaterials] = {
        dynamic_array<uint16_t>(kMemFont), dynamic_array<uint16_t>(kMemFont), dynamic_array<uint16_t>(kMemFont),
        dynamic_array<uint16_t>(kMemFont), dynamic_array<uint16_t>(kMemFont), dynamic_array<uint16_t>(kMemFont),
        dynamic_array<uint16_t>(kMemFont), dynamic_array<uint16_t>(kMemFont)};
    dynamic_array<TextFormat> formats = dynamic_array<TextFormat>(kMemFont);
    dynamic_array<Vector2f> cursorPositions = dynamic_array<Vector2f>(kMemFont);
    dynamic_array<float> widths = dynamic_array<float>(kMemFont);
    dynamic_array<float> heights = dynamic_array<float>(kMemFont);
    dynamic_array<UI::UILineInfo> lines = dynamic_array<UI::UILineInfo>(kMemFont);
};

namespace
{
// A list of the borrowed storage (emptied), or a new one without it.
template<class T> dynamic_array<T> TakeList(dynamic_array<T>* kept)
{
    if (kept == nullptr)
        return dynamic_array<T>(kMemFont);
    kept->clear();
    return std::move(*kept);
}

// The generator's list back into the storage; one pointed at a caller's memory stays out.
template<class T> void KeepList(dynamic_array<T>& list, dynamic_array<T>& kept)
{
    // The index list of material 0 may point at scratch memory of the caller; kept here, it would
    // outlive that memory.
    if (!list.owns_data())
        return;
    list.clear();
    kept = std::move(list);
}
} // namespace

TextMeshGenerator::Storage* TextMeshGenerator::BorrowStorage()
{
    // Text is laid out on every rebuild of every label: its lists keep their memory. Never
    // destroyed, so that no exit order matters.
    thread_local Storage* storage = new Storage();
    // A second generator on the same thread gets null and works with lists of its own, so the two
    // never share memory.
    if (storage->inUse)
        return nullptr;
    storage->inUse = true;
    return storage;
}

// m_Storage is declared before the lists, and members initialize in declaration order, so the
// initializers can read it. The settings are copied, but the output is held by reference and must
// outlive the generator.
TextMeshGenerator::TextMeshGenerator(
    const UTF16String& text, const TextMeshSettings& settings, dynamic_array<UI::UIVertex>& output)
    : m_Storage(BorrowStorage())
    , m_Text(TakeList(m_Storage != nullptr ? &m_Storage->text : nullptr))
    , m_Settings(settings)
    , m_Output(output)
    , m_Tags(TakeList(m_Storage != nullptr ? &m_Storage->tags : nullptr))
    , m_Formats(TakeList(m_Storage != nullptr ? &m_Storage->formats : nullptr))
    , m_CursorPositions(TakeList(m_Storage != nullptr ? &m_Storage->cursorPositions : nullptr))
    , m_Widths(TakeList(m_Storage != nullptr ? &m_Storage->widths : nullptr))
    , m_Heights(TakeList(m_Storage != nullptr ? &m_Storage->heights : nullptr))
    , m_Lines(TakeList(m_Storage != nullptr ? &m_Storage->lines : nullptr))
{
    m_Text.assign(text.GetText(), text.GetText() + text.GetLength());
    for (int material = 0; material < kMaxMaterials; ++material)
    {
        if (m_Storage != nullptr)
            m_Indices[material] = TakeList(&m_Storage->indices[material]);
        m_Indices[material].set_memory_label(kMemFont);
    }
    const int32_t size = settings.fontSize != 0 ? settings.fontSize : settings.font->m_FontSize;
    // Rounds half up: a size of 14 at ratio 0.75 is 10.5 and becomes 11.
    m_PixelSize = ClampToInt(std::floor(double(size) * double(settings.sizeRatio) + 0.5));
    // The base format, in force wherever no tag changes it.
    m_Formats.Init(settings.color, m_PixelSize, settings.style);
}

TextMeshGenerator::~TextMeshGenerator()
{
    if (m_Storage == nullptr)
        return;
    KeepList(m_Text, m_Storage->text);
    KeepList(m_Tags, m_Storage->tags);
    for (int material = 0; material < kMaxMaterials; ++material)
        KeepList(m_Indices[material], m_Storage->indices[material]);
    // The format list lives inside the stack and has to be taken out before it can be kept.
    dynamic_array<TextFormat> formats = m_Formats.TakeStorage();
    KeepList(formats, m_Storage->formats);
    KeepList(m_CursorPositions, m_Storage->cursorPositions);
    KeepList(m_Widths, m_Storage->widths);
    KeepList(m_Heights, m_Storage->heights);
    KeepList(m_Lines, m_Storage->lines);
    // Cleared last, once all lists are back, so that the next borrower finds them complete.
    m_Storage->inUse = false;
}

// A font of size 16 with line spacing 18 gives 18 * 32 / 16 = 36 at size 32. If either size is 0
// the spacing is returned unscaled, which also avoids dividing by zero.
float TextMeshGenerator::LineHeightForSize(const Font& font, int size)
{
    if (size != 0 && font.m_FontSize != 0)
        return font.m_LineSpacing * float(std::min(size, Font::kMaxFontSize)) / float(font.m_FontSize);
    return font.m_LineSpacing;
}

// Rounds to the nearest whole pixel, halves upward, and converts back to units: at 2 pixels per
// unit, 1.3 becomes 2.6, then 3, then 1.5.
float TextMeshGenerator::Snap(float value) const
{
    if (!m_Settings.pixelSnapping)
        return value;
    return std::floor(value * m_Settings.pixelsPerUnit + 0.5f) / m_Settings.pixelsPerUnit;
}

bool TextMeshGenerator::Prepare()
{
    Font& font = *m_Settings.font;
    if (m_Settings.richText)
        ParseRichTextTags(m_Text.data(), int(m_Text.size()), m_Tags);

    m_MaterialCount = 1;
    for (RichTextTag& tag : m_Tags)
    {
        if ((tag.flags & kTagSize) != 0)
        {
            // An explicit size takes both factors. Size 0 stands for the base size, which already
            // contains sizeRatio, so only scale is applied. Both results are truncated, not
            // rounded.
            tag.size = tag.size != 0
                ? ClampToInt(double(tag.size) * double(m_Settings.scale) * double(m_Settings.sizeRatio))
                : ClampToInt(double(m_PixelSize) * double(m_Settings.scale));
        }
        // The unsigned comparison also catches negative indices. Replacing them by 0 keeps
        // AddTriangles inside m_Indices.
        if ((tag.flags & (kTagMaterial | kTagQuad)) != 0 && uint32_t(tag.material) >= uint32_t(kMaxMaterials))
        {
            RADIR_LOG_WARNING(FormatString("Only %d materials are allowed per TextMesh.", kMaxMaterials).c_str());
            tag.material = 0;
        }
        m_MaterialCount = std::max(m_MaterialCount, tag.material + 1);
    }

    // The previous value is put back after both requests instead of 0, so a caller that had
    // already forbidden destruction keeps its setting.
    const int forbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(1);
    font.RequestCharacters(
        kLayoutSpace, 1, m_PixelSize, uint32_t(m_Settings.style), RichTextTags(), m_Settings.pixelsPerUnit);
    // Made after the tag sizes were resolved above, so the font is asked for the sizes the layout
    // will use. It gets a copy; ProcessTags still needs m_Tags.
    RichTextTags tags(m_Tags);
    font.RequestCharacters(
        m_Text.data(), int(m_Text.size()), m_PixelSize, uint32_t(m_Settings.style), tags, m_Settings.pixelsPerUnit);
    SetImmediateDestroyForbidden(forbidden);

    float spaceAdvance = font.GetAdvance(' ', m_PixelSize, uint32_t(m_Settings.style));
    // Without this fallback a font that reports no advance for the space would have no tab stops.
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    m_TabWidth = ClampToInt(double(m_Settings.tabSize) * double(spaceAdvance));

    m_BaseLineHeight = LineHeightForSize(font, m_PixelSize);
    m_LineHeight = m_BaseLineHeight;
    // Extra distance between lines, taken from the base height even where a line holds larger
    // text. With height 20, a spacing of 1.5 gives 10, 1 gives 0, and less than 1 pulls lines
    // together.
    m_LineGap = m_BaseLineHeight * (m_Settings.lineSpacing - 1.0f);

    m_Heights.clear();
    m_Pen = Vector3f(0.0f, 0.0f, 0.0f);

    // One quad is reserved for the end position, where EndLine writes a flat quad: five characters
    // need 24 vertices, (24 - 4) / 4 = 5. An empty output gives -1, on which Generate returns
    // before writing.
    m_CharacterLimit = std::min((int(m_Output.size()) - 4) / 4, int(m_Text.size()));
    // Keeps vertex indices within 16 bits, the end position included: a limit of 16382 gives 65532
    // and passes, 16383 gives 65536 and is cut. The 64-bit product cannot overflow.
    if (4 * int64_t(m_CharacterLimit) + 4 >= 65536)
    {
        RADIR_LOG_ERROR("String too long for TextMeshGenerator. Cutting off characters.");
        m_CharacterLimit = kMaxCharacters;
    }
    // One entry more than the characters, for the cursor after the last one; a limit of -1 gives
    // none.
    const size_t entries = size_t(std::max(m_CharacterLimit + 1, 0));
    m_CursorPositions.resize_initialized(entries, Vector2f());
    m_Widths.resize_initialized(entries, 0.0f);
    m_VertexCount = 0;

    m_Fits = Snap(m_BaseLineHeight) <= m_Settings.extents.y;
    return m_Fits;
}

bool TextMeshGenerator::Generate()
{
    if (m_CharacterLimit < 0)
        return m_Fits;
    for (m_Index = 0;;)
    {
        if (!ProcessTags())
            return false;
        const int i = m_Index;
        // Stored before the character is handled, so kerning does not move the cursor, while a
        // wrap finds the entry and shifts it with the word.
        m_CursorPositions[size_t(i)] = Vector2f(m_Pen.x, m_Pen.y);
        bool lineEnds = i >= m_CharacterLimit;
        if (!lineEnds)
        {
            const uint16_t unit = m_Text[size_t(i)];
            if (unit == '\t')
            {
                if (!AddTab())
                    return false;
            }
            else if (unit == ' ')
                AddSpace();
            else if (unit == '\n')
                lineEnds = true;
            else if (!AddGlyph(unit))
                return false;
        }
        if (lineEnds && !EndLine())
        {
            m_Fits = m_Fits && i == m_CharacterLimit;
            if (!m_Settings.generateOutOfBounds)
                return m_Fits;
        }
        m_Index = i + 1;
        // Tested after the work, so the limit position itself is processed and the last line is
        // closed even without a newline.
        if (i >= m_CharacterLimit)
            break;
    }
    return m_Fits;
}

// Tag characters stay in the text but draw nothing: each gets a flat quad, no height and no width.
// Processing stops at the character limit, so a tag cut by the limit or a value running to the
// end of the text never reaches past the arrays.
bool TextMeshGenerator::ProcessTags()
{
    while (m_NextTag < m_Tags.size() && m_Tags[m_NextTag].start <= m_Index && m_Index < m_CharacterLimit)
    {
        const RichTextTag& tag = m_Tags[m_NextTag];
        // Applied first, because AddQuadTag takes its size, colour and material from the current
        // format.
        m_Formats.Apply(tag);
        if ((tag.flags & (kTagClosing | kTagQuad)) == kTagQuad && !AddQuadTag(tag))
            return false;
        // A quad tag has already used the tag's first character and advanced m_Index, so the loop
        // fills only the rest.
        const int end = std::min(tag.start + tag.length, m_CharacterLimit);
        for (; m_Index < end; ++m_Index)
        {
            AddFlatQuad(0.0f, 0.0f);
            m_Heights.push_back(0.0f);
            m_CursorPositions[size_t(m_Index)] = Vector2f(m_Pen.x, m_Pen.y);
            m_Widths[size_t(m_Index)] = 0.0f;
        }
        ++m_NextTag;
    }
    // The height of the character handled next. With one entry pushed per tag character above,
    // m_Heights[m_Index] exists whenever AddGlyph or WrapLine reads it.
    m_Heights.push_back(LineHeightForSize(*m_Settings.font, CurrentFormat().size));
    return true;
}

bool TextMeshGenerator::AddQuadTag(const RichTextTag& tag)
{
    const Font& font = *m_Settings.font;
    const int i = m_Index;
    // Falls back from the current size to the font's size and then to its ascent.
    float size = Snap(float(CurrentFormat().size));
    if (size == 0.0f)
        size = Snap(float(font.m_FontSize));
    if (size == 0.0f)
        size = font.m_Ascent;
    // Lowers the quad below the baseline. With font size 16 and ascent 13, dy is 3, so a quad of
    // size 16 spans from -13 to 3.
    const float dy = Snap(float(font.m_FontSize) - font.m_Ascent);
    const float width = Snap(size * tag.width / tag.height);
    const float px = m_Pen.x;
    const float py = m_Pen.y;
    UI::UIVertex* quad = CharacterVertices(i);
    quad[0].position = Vector3f(px, py + dy - size, m_Pen.z);
    quad[1].position = Vector3f(px + width, py + dy - size, m_Pen.z);
    quad[2].position = Vector3f(px + width, py + dy, m_Pen.z);
    quad[3].position = Vector3f(px, py + dy, m_Pen.z);
    // Corners run top left, top right, bottom right, bottom left. Positions grow downward but v
    // grows upward, so the top corners take y + height.
    quad[0].uv0 = Vector2f(tag.x, tag.y + tag.height);
    quad[1].uv0 = Vector2f(tag.x + tag.width, tag.y + tag.height);
    quad[2].uv0 = Vector2f(tag.x + tag.width, tag.y);
    quad[3].uv0 = Vector2f(tag.x, tag.y);
    for (int corner = 0; corner < 4; ++corner)
        quad[corner].color = CurrentFormat().color;
    m_VertexCount = 4 * i + 4;
    AddTriangles(i);
    m_CursorPositions[size_t(i)] = Vector2f(px, py);

    const float lineHeight = LineHeightForSize(font, ClampToInt(size));
    m_LineHeight = std::max(m_LineHeight, lineHeight);
    // ProcessTags pushes a height only after the whole tag, so this position needs its own here,
    // before WrapLine reads it.
    m_Heights.push_back(lineHeight);
    m_Widths[size_t(i)] = width;
    // The first visible item after whitespace starts a new word; WrapLine later breaks at this
    // index and x.
    if (m_Whitespace >= 1)
    {
        m_Whitespace = 0;
        m_WordStart = i;
        m_WordX = m_Pen.x;
    }
    if (m_Settings.extents.x > 0.0f && m_Pen.x + width > m_Settings.extents.x && !WrapLine())
        return false;
    m_WordWidth += width;
    m_Pen.x += width;
    m_LineWidth += width;
    // Keeps the next glyph from being kerned against the one before the quad.
    m_PreviousGlyph = 0;
    ++m_Index;
    return true;
}

// Corners share one y, so nothing shows, and no triangles are added. The x range still matters:
// AlignLine reads it when aligning by geometry.
void TextMeshGenerator::AddFlatQuad(float left, float right)
{
    UI::UIVertex* quad = CharacterVertices(m_Index);
    quad[0].position = Vector3f(m_Pen.x + left, m_Pen.y, m_Pen.z);
    quad[1].position = Vector3f(m_Pen.x + right, m_Pen.y, m_Pen.z);
    quad[2].position = Vector3f(m_Pen.x + right, m_Pen.y, m_Pen.z);
    quad[3].position = Vector3f(m_Pen.x + left, m_Pen.y, m_Pen.z);
    m_VertexCount = 4 * m_Index + 4;
}

void TextMeshGenerator::AddTriangles(int character)
{
    const uint16_t base = uint16_t(4 * character);
    dynamic_array<uint16_t>& indices = m_Indices[CurrentFormat().material];
    // For character 2 the base is 8, giving the triangles 9, 10, 8 and 10, 11, 8.
    const uint16_t triangles[6]
        = {uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3), base};
    for (uint16_t index : triangles)
        indices.push_back(index);
}

bool TextMeshGenerator::AddGlyph(uint16_t character)
{
    Font& font = *m_Settings.font;
    const int i = m_Index;
    const int size = CurrentFormat().size;
    const uint32_t style = uint32_t(CurrentFormat().style);
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    font.GetCharacterInfo(character, size, style, vert, uv, flipped);
    const float advance = Snap(font.GetAdvance(character, size, style));
    m_Widths[size_t(i)] = advance;
    // A glyph without a drawn box gets a flat one as wide as its advance, so geometric alignment
    // still sees its extent.
    if (vert.width == 0.0f)
    {
        vert.width = advance;
        vert.height = 0.0f;
    }
    const float left = Snap(vert.x);
    const float right = Snap(vert.x + vert.width);
    // The font's y axis points up and the layout's down, hence the negation: y 12 with height -15
    // gives top -12 and bottom 3.
    const float top = Snap(-vert.y);
    const float bottom = Snap(-(vert.y + vert.height));

    if (!font.m_KerningValues.empty() && m_PreviousGlyph != -1)
    {
        float kerning = font.FindKerning(uint16_t(m_PreviousGlyph), character);
        if (m_PixelSize != 0)
            kerning *= font.m_FontSize != 0 ? float(size / font.m_FontSize) : 0.0f;
        kerning = Snap(kerning);
        m_Pen.x += kerning;
        m_LineWidth += kerning;
        m_WordWidth += kerning;
    }

    UI::UIVertex* quad = CharacterVertices(i);
    const float px = m_Pen.x;
    const float py = m_Pen.y;
    quad[0].position = Vector3f(px + left, py + top, m_Pen.z);
    quad[1].position = Vector3f(px + right, py + top, m_Pen.z);
    quad[2].position = Vector3f(px + right, py + bottom, m_Pen.z);
    quad[3].position = Vector3f(px + left, py + bottom, m_Pen.z);
    // A flipped glyph exchanges the coordinates of corners 0 and 2, so its top edge runs along v
    // in the texture instead of u.
    quad[0].uv0 = flipped ? Vector2f(uv.x + uv.width, uv.y) : Vector2f(uv.x, uv.y + uv.height);
    quad[1].uv0 = Vector2f(uv.x + uv.width, uv.y + uv.height);
    quad[2].uv0 = flipped ? Vector2f(uv.x, uv.y + uv.height) : Vector2f(uv.x + uv.width, uv.y);
    quad[3].uv0 = Vector2f(uv.x, uv.y);
    for (int corner = 0; corner < 4; ++corner)
        quad[corner].color = CurrentFormat().color;
    m_VertexCount = 4 * i + 4;
    AddTriangles(i);

    m_LineHeight = std::max(m_LineHeight, m_Heights[size_t(i)]);
    if (m_Whitespace >= 1)
    {
        m_Whitespace = 0;
        m_WordStart = i;
        m_WordX = m_Pen.x;
    }
    // Tested with the advance, before the pen moves: at width 100, a pen at 95 and an advance of 8
    // wrap. WrapLine expects this character's vertices, width and height to be stored already.
    if (m_Settings.extents.x > 0.0f && m_Pen.x + advance > m_Settings.extents.x && !WrapLine())
        return false;
    m_WordWidth += advance;
    m_Pen.x += advance;
    m_LineWidth += advance;
    m_PreviousGlyph = character;
    return true;
}

// A space never wraps; it may run past the wrap width, and the next visible character triggers the
// break.
void TextMeshGenerator::AddSpace()
{
    const float advance = Snap(m_Settings.font->GetAdvance(' ', CurrentFormat().size, uint32_t(CurrentFormat().style)));
    AddFlatQuad(0.0f, advance);
    m_Widths[size_t(m_Index)] = advance;
    // Only the first space of a run sets the word end, so a wrapped line is aligned without its
    // trailing spaces.
    if (m_Whitespace++ == 0)
        m_WordEnd = m_Index - 1;
    m_LineWidth += advance;
    m_WordWidth = 0.0f;
    m_Pen.x += advance;
}

// A tab moves to the next multiple of the tab width. A width below one unit (a tab size below one
// space's advance) has no stops: the tab then stays where it is instead of dividing by zero. Its
// width entry is 0, which the line alignment and the script driver read.
bool TextMeshGenerator::AddTab()
{
    if (m_Whitespace++ == 0)
        m_WordEnd = m_Index;
    m_Widths[size_t(m_Index)] = 0.0f;
    if (m_TabWidth <= 0)
    {
        AddFlatQuad(0.0f, 0.0f);
        m_WordWidth = 0.0f;
        return true;
    }
    // With tab width 16, a pen at 37 moves to 48, and one exactly at 32 also moves to 48. The
    // 64-bit product cannot overflow.
    const int64_t stop = (int64_t(ClampToInt(std::floor(m_Pen.x / float(m_TabWidth)))) + 1) * m_TabWidth;
    m_Pen.x = Snap(float(stop));
    m_LineWidth = m_Pen.x;
    AddFlatQuad(0.0f, 0.0f);
    m_WordWidth = 0.0f;
    if (m_Settings.extents.x > 0.0f && float(stop) > m_Settings.extents.x)
        return WrapLine();
    return true;
}

// Both ends are inclusive. Cursor positions are left alone and stay at the top of the line, unlike
// in OffsetCharacters.
void TextMeshGenerator::MoveVerticesDown(int first, int last, float height)
{
    for (int character = first; character <= last; ++character)
    {
        UI::UIVertex* quad = CharacterVertices(character);
        for (int corner = 0; corner < 4; ++corner)
            quad[corner].position.y += height;
    }
}

void TextMeshGenerator::TruncateTo(int keptCharacters, int droppedCharacters)
{
    m_VertexCount -= 4 * droppedCharacters;
    m_CursorPositions.resize_initialized(size_t(keptCharacters));
    m_Widths.resize_uninitialized(size_t(keptCharacters));
    // Heights grow by pushing while the other lists were sized in Prepare; the minimum prevents
    // growth by uninitialised entries.
    m_Heights.resize_uninitialized(std::min(m_Heights.size(), size_t(keptCharacters)));
}

bool TextMeshGenerator::EndLine()
{
    const Font& font = *m_Settings.font;
    const int i = m_Index;
    AddFlatQuad(0.0f, 0.0f);
    m_Widths[size_t(i)] = 0.0f;
    // Measures up to the last character before the break, trailing spaces included, but also
    // shifts position i, so the cursor at the line's end follows.
    AlignLine(m_LineStart, i - 1, i);
    // The ascent scaled to the line's tallest text: height 36, spacing 18 and ascent 13 give 26.
    MoveVerticesDown(m_LineStart, i, Snap(m_LineHeight / font.m_LineSpacing * font.m_Ascent));
    m_Lines.push_back(UI::UILineInfo {m_LineStart, ClampToInt(m_LineHeight), m_Pen.y});
    m_MaxWidth = std::max(m_MaxWidth, m_LineWidth);
    if (m_Pen.y + Snap(m_LineHeight) > m_Settings.extents.y && !m_Settings.generateOutOfBounds)
    {
        TruncateTo(m_LineStart, i - m_LineStart);
        return false;
    }
    m_Pen.y += Snap(m_LineHeight) + Snap(m_LineGap);
    m_Pen.x = 0.0f;
    m_LineWidth = 0.0f;
    m_Whitespace = 0;
    m_LineHeight = m_BaseLineHeight;
    m_WordEnd = m_WordStart = m_LineStart = i + 1;
    return true;
}

// Breaks the line before the current word (or inside it when the line holds only that word) and
// moves the word to the start of the next line:
//
//   |ls ...... le_ _ws..i|   ->   |ls ...... le|
//                                 |ws..i|
bool TextMeshGenerator::WrapLine()
{
    const Font& font = *m_Settings.font;
    const int i = m_Index;
    // The line holds a single word, so the break falls before the current character and the text
    // counts as not fitting. If that character also starts the line, an empty line is left above
    // it.
    if (m_WordStart == m_LineStart)
    {
        m_WordStart = i;
        m_WordWidth = 0.0f;
        m_WordX = m_Pen.x;
        m_WordEnd = i - 1;
        m_Fits = false;
    }
    // Starts from the line's first entry, because the loop below runs zero times when the finished
    // line is empty.
    float height = m_Heights[size_t(m_LineStart)];
    for (int k = m_LineStart; k < m_WordStart; ++k)
        height = std::max(height, m_Heights[size_t(k)]);
    // Recomputed from the moved characters alone, so tall text left on the finished line does not
    // raise the new one.
    m_LineHeight = m_BaseLineHeight;
    for (int k = m_WordStart; k <= i; ++k)
        m_LineHeight = std::max(m_LineHeight, m_Heights[size_t(k)]);

    if (m_WordStart != m_LineStart)
        MoveVerticesDown(m_LineStart, m_WordStart - 1, Snap(height / font.m_LineSpacing * font.m_Ascent));
    m_Lines.push_back(UI::UILineInfo {m_LineStart, ClampToInt(height), m_Pen.y});
    // The word is excluded from the alignment: it must still be in pen coordinates when it is
    // shifted by -m_WordX below.
    AlignLine(m_LineStart, m_WordEnd, m_WordStart - 1);
    m_MaxWidth = std::max(m_MaxWidth, m_WordX);

    const float down = Snap(height) + Snap(m_LineGap);
    m_Pen.y += down;
    if (m_Pen.y + Snap(m_LineHeight) > m_Settings.extents.y)
    {
        m_Fits = false;
        if (!m_Settings.generateOutOfBounds)
        {
            TruncateTo(m_WordStart, i - m_WordStart);
            return false;
        }
    }
    // Includes the current character, whose advance the caller has yet to add. With m_WordX at 60,
    // a pen at 95 continues at 35.
    OffsetCharacters(Vector2f(-m_WordX, down), m_WordStart, i - m_WordStart + 1);
    m_Pen.x -= m_WordX;
    m_LineWidth = m_WordWidth;
    m_LineStart = m_WordStart;
    m_WordX = 0.0f;
    m_WordEnd = m_WordStart;
    return true;
}

void TextMeshGenerator::AlignLine(int first, int widthIndex, int last)
{
    // An empty line has nothing to measure and stays at x 0.
    if (widthIndex < first)
        return;
    float left;
    float right;
    // By geometry the quad corners count; otherwise the pen positions and advances, which include
    // the space around glyphs.
    if (m_Settings.alignByGeometry)
    {
        right = CharacterVertices(widthIndex)[1].position.x;
        left = CharacterVertices(first)[0].position.x;
    }
    else
    {
        right = m_CursorPositions[size_t(widthIndex)].x + m_Widths[size_t(widthIndex)];
        left = m_CursorPositions[size_t(first)].x;
    }
    float offset;
    // Puts x 0 at the line's left edge, centre or right edge: a line from 0 to 50 moves by 0, -25
    // or -50.
    switch (m_Settings.alignment)
    {
    case 0:
        offset = -Snap(left);
        break;
    case 1:
        offset = -Snap((left + right) * 0.5f);
        break;
    case 2:
        offset = -Snap(right);
        break;
    default:
        return;
    }
    OffsetCharacters(Vector2f(offset, 0.0f), first, last - first + 1);
}

void TextMeshGenerator::OffsetCharacters(Vector2f offset, int first, int count)
{
    for (int character = first; character < first + count; ++character)
    {
        UI::UIVertex* quad = CharacterVertices(character);
        for (int corner = 0; corner < 4; ++corner)
        {
            quad[corner].position.x += offset.x;
            quad[corner].position.y += offset.y;
        }
        m_CursorPositions[size_t(character)].x += offset.x;
        m_CursorPositions[size_t(character)].y += offset.y;
    }
}

Rectf TextMeshGenerator::GetTextRect() const
{
    // EndLine adds a gap after every line, the last included, so one is removed: three lines of 20
    // with gap 5 leave the pen at 75, and the height is 70.
    const float height = m_Pen.y - Snap(m_LineGap);
    switch (m_Settings.alignment)
    {
    case 2:
    {
        const float width = Snap(m_MaxWidth);
        return Rectf(-width, 0.0f, std::fabs(width), height);
    }
    case 1:
        // Half and full width are snapped separately: at one pixel per unit, 25 gives x -13 and
        // width 25.
        return Rectf(-Snap(m_MaxWidth * 0.5f), 0.0f, Snap(m_MaxWidth), height);
    case 0:
        return Rectf(0.0f, 0.0f, Snap(m_MaxWidth), height);
    default:
        return Rectf(0.0f, 0.0f, 0.0f, height);
    }
}

// Anchors count in rows of three from the top left; values outside 0 to 8 act like 0. Pivot y is
// measured upward, hence 1 - pivot.y. Extents 200 by 100, text height 40, pivot 0.5, 0.5 and
// anchor 5 (right column, middle row) give x = 200 - 100 = 100 and y = 20 - 50 = -30. Only the
// anchor part is rounded.
Vector3f TextMeshGenerator::ComputeAnchorOffset(
    Vector2f extents, int anchor, Vector2f pivot, bool round, float textHeight)
{
    const auto r = [round](float v) { return round ? std::floor(v + 0.5f) : v; };
    float x = 0.0f;
    float y = 0.0f;
    if (anchor >= 0 && anchor <= 8)
    {
        const int column = anchor % 3;
        const int row = anchor / 3;
        x = column == 1 ? r(extents.x * 0.5f) : column == 2 ? r(extents.x) : 0.0f;
        y = row == 1 ? r(textHeight * 0.5f) : row == 2 ? r(textHeight) : 0.0f;
    }
    return Vector3f(x - pivot.x * extents.x, y - (1.0f - pivot.y) * extents.y, 0.0f);
}
} // namespace TextRenderingPrivate
