/*
 * Keeps laid-out texts so that asking again with the same settings returns the same mesh. A
 * request is first normalised, then compared with every entry in a linear search, and laid out
 * only when none matches. Each hit stamps the entry with the current frame, and ageing destroys
 * entries whose stamp is too old. The remaining functions place an entry in a rectangle and
 * convert between character indices and points.
 */
#include "Runtime/Fonts/Layout/TextMeshCache.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Layout/CachedTextMesh.h"
#include "Runtime/Fonts/Layout/TextMeshGenerator.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TextRenderingPrivate
{
namespace
{
constexpr int kCacheFramesKept = 5;
constexpr int kCursorIndexLimit = 16382;

// TextMeshCacheList: the entries in creation order.
dynamic_array<CachedTextMesh*>& TextMeshCacheList()
{
    static dynamic_array<CachedTextMesh*> list(kMemFont);
    return list;
}

// The cache's own hold on the built-in font, looked up again once it is gone.
PPtr<Font> gCacheDefaultFont;

Font* CacheDefaultFont()
{
    Font* font = DereferencePPtr(gCacheDefaultFont);
    if (font == nullptr)
    {
        font = GetBuiltinDefaultFont();
        gCacheDefaultFont = PPtr<Font>(font);
    }
    return font;
}

// Without a time manager every stamp is 0.
int CurrentFrame()
{
    return GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFrameCount() : 0;
}

// Comparing lengths first keeps memcmp inside both buffers; two bytes are compared per unit, and
// empty texts are equal without touching their pointers.
bool SameText(const UTF16String& a, const UTF16String& b)
{
    return a.GetLength() == b.GetLength()
        && (a.GetLength() == 0 || std::memcmp(a.GetText(), b.GetText(), size_t(a.GetLength()) * 2) == 0);
}

// The entry was built by placement new in labelled memory, so it is destroyed by hand and freed
// under the same label.
void DestroyEntry(CachedTextMesh* entry)
{
    entry->~CachedTextMesh();
    FreeLabeled(entry, kMemFont);
}
} // namespace

// The result stays owned by the cache and is valid until ageing or a flush destroys it.
CachedTextMesh* GetCachedTextMesh(const UTF16String& text, Font* font, int anchor, int alignment, bool richText,
    bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize, float lineSpacing,
    float pixelsPerUnit, int style)
{
    if (font == nullptr)
        font = CacheDefaultFont();
    // Without any font there is nothing to lay out with: no entry, and the caller draws nothing.
    if (font == nullptr)
        return nullptr;
    bool overrideWarning = false;
    // Overrides are dropped before the search, so requests differing only in size or style share
    // one entry for such a font.
    if (!font->IsDynamic())
    {
        overrideWarning = fontSize != 0 || style != 0;
        fontSize = 0;
        style = 0;
    }
    fontSize = std::min(fontSize, Font::kMaxFontSize);
    // Alignment 3 follows the anchor's column: anchor 5 gives alignment 2, anchor 3 gives 0.
    if (alignment == 3 && anchor >= 0 && anchor <= 8)
        alignment = anchor % 3;

    const InstanceID fontID = font->GetInstanceID();
    for (CachedTextMesh* entry : TextMeshCacheList())
    {
        // Anchor 9 accepts an entry with any anchor and alignment; if none is found, the new entry
        // is stored with anchor 0.
        if (entry->font != fontID || (anchor != 9 && (entry->anchor != anchor || entry->alignment != alignment))
            || entry->wrapWidth != wrapWidth || entry->tabSize != tabSize || entry->lineSpacing != lineSpacing)
            continue;
        if (!SameText(entry->text, text) || entry->fontSize != fontSize || entry->pixelsPerUnit != pixelsPerUnit
            || entry->style != style || entry->richText != richText || entry->pixelCorrect != pixelCorrect
            || !(entry->color == color))
            continue;
        entry->lastUsedFrame = CurrentFrame();
        return entry;
    }

    // Reached only on a miss, so a text drawn from the cache does not repeat the warning each
    // frame.
    if (overrideWarning)
        RADIR_LOG_WARNING("Font size and style overrides are only supported for dynamic fonts.");
    void* memory = MallocLabeled(sizeof(CachedTextMesh), alignof(CachedTextMesh), kMemFont, 0, __FILE__, __LINE__);
    CachedTextMesh* entry = new (memory) CachedTextMesh();
    entry->font = fontID;
    entry->anchor = anchor == 9 ? 0 : anchor;
    entry->pixelCorrect = pixelCorrect;
    entry->wrapWidth = wrapWidth;
    entry->alignment = alignment;
    entry->lineSpacing = lineSpacing;
    entry->tabSize = tabSize;
    entry->richText = richText;
    entry->fontSize = fontSize;
    entry->pixelsPerUnit = pixelsPerUnit;
    entry->style = style;
    entry->color = color;
    entry->text = text;
    // Generate reads the keys, so all of them must be set by now.
    entry->Generate();
    entry->lastUsedFrame = CurrentFrame();
    TextMeshCacheList().push_back(entry);
    return entry;
}

void AgeTextMeshCache()
{
    dynamic_array<CachedTextMesh*>& list = TextMeshCacheList();
    const int frame = CurrentFrame();
    // Going backwards, an erase shifts only entries already visited.
    for (size_t i = list.size(); i-- > 0;)
    {
        // An entry last used in frame 10 survives frame 15 and is destroyed in frame 16.
        if (frame - list[i]->lastUsedFrame > kCacheFramesKept)
        {
            DestroyEntry(list[i]);
            list.erase(list.begin() + i);
        }
    }
}

// Every entry pointer handed out earlier is invalid after this.
void FlushTextMeshCache()
{
    dynamic_array<CachedTextMesh*>& list = TextMeshCacheList();
    for (size_t i = list.size(); i-- > 0;)
        DestroyEntry(list[i]);
    list.clear_dealloc();
}

int GetTextMeshCacheSize()
{
    return int(TextMeshCacheList().size());
}

Vector2f GetTextMeshAnchorPosition(const CachedTextMesh& entry, const Rectf& rectangle)
{
    if (entry.anchor < 0 || entry.anchor > 8)
        return Vector2f(0.0f, 0.0f);
    // Anchors count along rows of three: 7 is row 2, column 1. The text height is subtracted in
    // the lower rows, but x is the column's line itself, without regard to the text width.
    const int column = entry.anchor % 3;
    const int row = entry.anchor / 3;
    const float textHeight = entry.rectangle.height;
    float x = column == 0 ? rectangle.x
        : column == 1     ? rectangle.x + rectangle.width * 0.5f
                          : rectangle.x + rectangle.width;
    float y = row == 0 ? rectangle.y
        : row == 1     ? (rectangle.y + (rectangle.y + rectangle.height) - textHeight) * 0.5f
                       : rectangle.y + rectangle.height - textHeight;
    if (entry.pixelCorrect)
    {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f GetTextMeshCursorPosition(const CachedTextMesh& entry, const Rectf& rectangle, int index)
{
    if (index < 0)
        index = 0;
    else
    {
        index = std::min(index, entry.text.GetLength());
        if (index > kCursorIndexLimit)
            index = kCursorIndexLimit;
    }
    const Vector2f anchor = GetTextMeshAnchorPosition(entry, rectangle);
    // A text cut by the layout has fewer positions than characters: the last one stands for the rest.
    if (entry.cursorPositions.empty())
        return anchor;
    // With 5 stored positions, index 8 gives the one at 4.
    const Vector2f position = entry.cursorPositions[std::min(size_t(index), entry.cursorPositions.size() - 1)];
    return Vector2f(position.x + anchor.x, position.y + anchor.y);
}

// Binary search over positions ordered by line, then by x. Each position owns the span between the
// midpoints to its neighbours on the line: with x at 0, 10 and 20, a point at 14 gives index 1 and
// one at 16 gives index 2.
int GetTextMeshCursorIndex(const CachedTextMesh& entry, const Rectf& rectangle, Vector2f point)
{
    const Vector2f anchor = GetTextMeshAnchorPosition(entry, rectangle);
    const float lx = point.x - anchor.x;
    const float ly = point.y - anchor.y;
    // The stored line spacing stands in when the font is gone.
    float lineHeight = entry.lineSpacing;
    if (const Font* font = DereferencePPtr(PPtr<Font>(entry.font)))
        lineHeight = TextMeshGenerator::LineHeightForSize(*font, entry.fontSize);
    if (entry.pixelCorrect)
        lineHeight = std::floor(lineHeight + 0.5f);

    const dynamic_array<Vector2f>& positions = entry.cursorPositions;
    const int count = int(positions.size());
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const Vector2f here = positions[size_t(mid)];
        // A line covers from its y down to one line height below; outside that, the search moves
        // by whole lines.
        if (here.y <= ly - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (here.y > ly)
        {
            hi = mid - 1;
            continue;
        }
        const int nextIndex = mid + 1 < count ? mid + 1 : mid;
        // A neighbour on another line is replaced by a far-off x, so a point beyond the line's end
        // still belongs to its last position.
        const float nextX = positions[size_t(nextIndex)].y == here.y ? positions[size_t(nextIndex)].x : 10000.0f;
        if ((here.x + nextX) * 0.5f < lx)
        {
            lo = mid + 1;
            continue;
        }
        const int previousIndex = mid > 0 ? mid - 1 : mid;
        const float previousX
            = positions[size_t(previousIndex)].y == here.y ? positions[size_t(previousIndex)].x : -10000.0f;
        if ((here.x + previousX) * 0.5f > lx)
        {
            hi = mid - 1;
            continue;
        }
        return mid;
    }
    // Without an exact hit, hi is the last position before the point. It is -1 for a point before
    // the first position or an empty list, and the answer is then 0.
    return std::max(hi, 0);
}
} // namespace TextRenderingPrivate
