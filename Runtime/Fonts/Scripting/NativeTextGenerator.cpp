/*
 * Turns UTF-8 text and a set of layout settings into vertices, character cursors and lines ready
 * for the script side. Populate scales the sizes and the box, converts the text to UTF-16 and runs
 * a TextMeshGenerator over it, repeating the layout while best fit narrows the size. The last pass
 * supplies the results: the layout's downward y is negated, the anchor and pivot offset is added,
 * and the records land in the generator's own arrays. The populated flag is cleared first and set
 * last, so it tells whether the arrays belong to the latest call.
 */
#include "Runtime/Fonts/Scripting/NativeTextGenerator.h"

#include "Runtime/CoreServices/Containers/ScratchVector.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Layout/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TextRenderingPrivate
{
namespace
{
// Added to both scaled extents, so that float rounding does not turn away text exactly as large as
// its box.
constexpr float kExtentsSlack = 0.0001f;
constexpr int kNoLimit = 1;

// Sizes after scaling, at most 500; a NaN or a size below the int range reads as the lowest.
int ScaledSize(int32_t size, float scale)
{
    // The order of the std::min arguments matters: a NaN product comes through as NaN and then
    // fails the comparison below. Size 14 at scale 1.5 gives 21, and 400 at scale 2 gives 500.
    const double scaled
        = std::min(std::floor(double(size) * double(scale)), double(NativeTextGenerator::kMaxBestFitSize));
    return scaled > double(std::numeric_limits<int>::min()) ? int(scaled) : std::numeric_limits<int>::min();
}

// A box shorter than one line keeps the text's first line visible: the middle and lower rows
// move up to the upper row of their column.
int RaiseAnchorToUpperRow(int anchor)
{
    // Anchors count row by row, three columns each: 4 and 7 both become 1. The upper row and
    // values outside 0 to 8 stay as they are.
    return anchor >= 3 && anchor <= 8 ? anchor % 3 : anchor;
}
} // namespace

UI::UIVertex DefaultUIVertex()
{
    UI::UIVertex vertex;
    vertex.normal = Vector3f(0.0f, 0.0f, -1.0f);
    vertex.color = ColorRGBA32(255, 255, 255, 255);
    vertex.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    return vertex;
}

NativeTextGenerator::NativeTextGenerator()
    : vertices(kMemFont)
    , characters(kMemFont)
    , lines(kMemFont)
{
}

void NativeTextGenerator::Populate(std::string_view text, Font* font, const TextPopulateSettings& settings)
{
    populated = false;
    if (font == nullptr)
        return;
    const int anchorColumn = settings.anchor >= 0 && settings.anchor <= 8 ? settings.anchor % 3 : 0;
    const float width = settings.extents.x * settings.scaleFactor + kExtentsSlack;
    const float height = settings.extents.y * settings.scaleFactor + kExtentsSlack;
    // An unlimited direction is laid out in the largest float, while the real extent is kept for
    // rectExtents.
    const float layoutHeight = settings.verticalOverflow == kNoLimit ? std::numeric_limits<float>::max() : height;
    const float layoutWidth = settings.horizontalOverflow == kNoLimit ? std::numeric_limits<float>::max() : width;
    // With neither direction limited there is no box to fit, so the requested size is used as it
    // is.
    const bool bestFit
        = settings.bestFit && !(settings.verticalOverflow == kNoLimit && settings.horizontalOverflow == kNoLimit);

    const int size = ScaledSize(settings.fontSize, settings.scaleFactor);
    // 64-bit so that a bisection step below the lowest size cannot overflow.
    int64_t lo = ScaledSize(settings.minSize, settings.scaleFactor);
    int64_t hi = ScaledSize(std::max(settings.minSize, settings.maxSize), settings.scaleFactor);
    const int startSize = int(bestFit ? (size < lo ? lo : size > hi ? hi : size) : size);
    int64_t tried = startSize;

    // Labels are laid out on every rebuild: the UTF-16 form is written into kept memory.
    ScratchVector<uint16_t> units;
    units.Items().resize(std::max<size_t>(text.size(), 1));
    const int written = text.empty() ? 0 : ConvertUTF8ToUTF16(text, units.Items().data());
    UTF16String utf16;
    utf16.Borrow(units.Items().data(), written < 0 ? 0 : written);
    // UTF-8 never has fewer bytes than the text has UTF-16 units, so this covers four vertices for
    // each unit and four more.
    const size_t slots = 4 * text.size() + 4;
    TextMeshSettings layout;
    layout.font = font;
    layout.color = settings.color;
    layout.fontSize = startSize;
    layout.style = settings.style;
    layout.richText = settings.richText;
    layout.extents = Vector2f(layoutWidth, layoutHeight);
    layout.alignment = anchorColumn;
    layout.tabSize = 4;
    layout.scale = settings.scaleFactor;
    layout.lineSpacing = settings.lineSpacing;
    layout.pixelsPerUnit = 1.0f;
    layout.pixelSnapping = true;
    layout.generateOutOfBounds = settings.generateOutOfBounds;
    layout.alignByGeometry = settings.alignByGeometry;
    for (;;)
    {
        if (vertices.capacity() < slots)
            vertices.reserve(slots);
        vertices.resize_initialized(slots, DefaultUIVertex());
        // The layout keeps startSize in each pass and reaches the tried size through this ratio. A
        // start size of zero would divide by zero, hence the fixed 1.
        layout.sizeRatio = startSize != 0 ? float(tried) / float(startSize) : 1.0f;
        TextMeshGenerator generator(utf16, layout, vertices);
        const bool fits = generator.Prepare() && generator.Generate();
        if (bestFit && lo < hi)
        {
            if (fits)
                lo = tried;
            else
                hi = tried - 1;
            // Rounds up, so that a size that fits always moves the search on. With sizes 10 to 40
            // and a start of 14 that fits, 27 is next; if that fails, hi is 26 and 20 follows. If
            // even the lowest size fails, hi drops below lo and tried returns to lo, which the
            // final pass lays out regardless.
            tried = lo + (hi - lo + 1) / 2;
            continue;
        }
        fontSizeUsed = int32_t(tried);
        int anchor = settings.anchor;
        if (layoutHeight < generator.GetLastLineHeight())
            anchor = RaiseAnchorToUpperRow(anchor);
        const Rectf rect = generator.GetTextRect();
        rectExtents.y = settings.updateBounds && settings.verticalOverflow == kNoLimit ? rect.height : height;
        rectExtents.x = settings.updateBounds && settings.horizontalOverflow == kNoLimit ? rect.width : width;
        const Vector3f offset = TextMeshGenerator::ComputeAnchorOffset(
            rectExtents, anchor, settings.pivot, true, rectExtents.y - rect.height);

        for (UI::UIVertex& vertex : vertices)
        {
            vertex.position.x += offset.x;
            // Layout y grows downward and the results upward: y 10 with offset 5 becomes -15.
            vertex.position.y = -(vertex.position.y + offset.y);
            vertex.position.z += offset.z;
        }
        const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
        const dynamic_array<float>& widths = generator.GetCharacterWidths();
        characters.resize_initialized(cursors.size());
        for (size_t i = 0; i < cursors.size(); ++i)
        {
            characters[i].cursorPos = Vector2f(cursors[i].x + offset.x, -(cursors[i].y + offset.y));
            characters[i].charWidth = i < widths.size() ? widths[i] : 0.0f;
        }
        const dynamic_array<UI::UILineInfo>& laidOut = generator.GetLines();
        lines.resize_initialized(laidOut.size());
        for (size_t i = 0; i < laidOut.size(); ++i)
            lines[i] = UI::UILineInfo {laidOut[i].startCharIdx, laidOut[i].height, -(laidOut[i].topY + offset.y)};
        vertexCount = generator.GetVertexCount();
        // Drops the slots the layout left unused. The loop above has moved those too, which does
        // no harm as they go here.
        vertices.resize_initialized(size_t(vertexCount), DefaultUIVertex());
        populated = true;
        return;
    }
}
} // namespace TextRenderingPrivate
