/*
 * Stores glyph records and finds them by table index, size and style. m_CharacterRects is the
 * list; from it come a direct array for plain records with an index below 256, and a table of
 * sorted keys that point into m_DynamicRecords for the others. AddCharacterInfo updates the list
 * and the tables together, while any other change to the list needs RebuildLookupTables
 * afterwards. Queries first bring size and style into their stored form and turn the character
 * into an index.
 */
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>

namespace TextRenderingPrivate
{
namespace
{
// A template only because the key type is private to the Font.
template<class Key> bool KeyLess(const Key& a, const Key& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    return a.style < b.style;
}

int CurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}
} // namespace

// Case conversion touches ASCII letters only. With mode 1 and an offset of 32, 'a' becomes 'A'
// (65) and then index 33. A character below the offset wraps to a huge index, outside the direct
// table.
uint32_t Font::ToTableIndex(uint32_t character) const
{
    if (m_ConvertCase == 1 && character >= 'a' && character <= 'z')
        character -= 'a' - 'A';
    else if (m_ConvertCase == 2 && character >= 'A' && character <= 'Z')
        character += 'a' - 'A';
    return character - uint32_t(m_AsciiStartOffset);
}

void Font::CheckSizeAndStyle(int& size, uint32_t& style) const
{
    // Size 0 stands for the font's own size, so on a font of size 16 a request for 16 and one for
    // 0 reach the same record.
    if (size == m_FontSize)
        size = 0;
    if (size > kMaxFontSize)
        size = kMaxFontSize;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        RADIR_LOG_ERROR_OBJECT("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = 0;
    }
}

// A plain index up to 255 always yields a record, even for a slot nothing was entered into; only
// the sorted table can answer null. The pointer leads into the tables, so don't hold it across a
// change to them.
CharacterInfo* Font::FindRecord(uint32_t index, int size, uint32_t style)
{
    if (index <= 255 && size == 0 && style == 0)
        return &m_DirectTable[index];
    const DynamicTableKey key {index, size, int32_t(style), 0};
    const auto found = std::lower_bound(m_DynamicTable.begin(), m_DynamicTable.end(), key, &KeyLess<DynamicTableKey>);
    // The search stops at the first key not less than the wanted one, so they are equal unless the
    // wanted key is less. The record number takes no part in the comparison.
    if (found == m_DynamicTable.end() || KeyLess(key, *found))
        return nullptr;
    return &m_DynamicRecords[found->record];
}

void Font::EnterIntoTables(const CharacterInfo& record)
{
    if (record.index >= 256 || record.size != 0 || record.style != 0)
    {
        const DynamicTableKey key {record.index, record.size, record.style, uint32_t(m_DynamicRecords.size())};
        const auto at = std::lower_bound(m_DynamicTable.begin(), m_DynamicTable.end(), key, &KeyLess<DynamicTableKey>);
        // The new key holds the position that push_back is about to fill, so the two calls belong
        // together. For a repeated key the sorted table keeps the first record, while the direct
        // array takes the last.
        if (at == m_DynamicTable.end() || KeyLess(key, *at))
        {
            m_DynamicTable.insert(at, key);
            m_DynamicRecords.push_back(record);
        }
    }
    else
        m_DirectTable[record.index] = record;
}

void Font::RebuildLookupTables()
{
    std::fill(std::begin(m_DirectTable), std::end(m_DirectTable), CharacterInfo());
    m_DynamicTable.clear();
    m_DynamicRecords.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& record = m_CharacterRects[i];
        // A record without an index takes its position in the list, so the third gets 2. The
        // number is written into the list itself and survives later rebuilds.
        if (record.index == 0xFFFFFFFFu)
            record.index = uint32_t(i);
        EnterIntoTables(record);
    }
}

void Font::AddCharacterInfo(
    uint32_t character, const Rectf& uv, const Rectf& vert, bool flipped, int size, uint32_t style, float advance)
{
    CharacterInfo record;
    record.index = character - uint32_t(m_AsciiStartOffset);
    record.uv = uv;
    record.vert = vert;
    record.flipped = flipped;
    // Has to match the form CheckSizeAndStyle gives a query, or the record would not be found.
    record.size = size == m_FontSize ? 0 : size;
    record.style = int32_t(style);
    record.advance = advance;
    record.lastUsedFrame = CurrentFrame();
    m_CharacterRects.push_back(record);
    EnterIntoTables(record);
}

bool Font::GetCharacterInfo(uint32_t character, int size, uint32_t style, Rectf& vert, Rectf& uv, bool& flipped)
{
    CheckSizeAndStyle(size, style);
    if (const CharacterInfo* record = FindRecord(ToTableIndex(character), size, style))
    {
        vert = record->vert;
        uv = record->uv;
        flipped = record->flipped;
        return true;
    }
    vert = Rectf();
    uv = Rectf();
    flipped = false;
    return false;
}

float Font::GetAdvance(uint32_t character, int size, uint32_t style)
{
    CheckSizeAndStyle(size, style);
    const CharacterInfo* record = FindRecord(ToTableIndex(character), size, style);
    // Tracking is a factor: an advance of 10 with tracking 1.5 gives 15. A missing record counts
    // as 0.
    return record != nullptr ? record->advance * m_Tracking : 0.0f;
}

bool Font::IsCharacterInTexture(uint32_t character, int size, uint32_t style)
{
    CheckSizeAndStyle(size, style);
    const uint32_t index = ToTableIndex(character);
    CharacterInfo* record = FindRecord(index, size, style);
    // A glyph that drew with no advance is asked for again.
    if (record != nullptr && index <= 255 && size == 0 && style == 0 && record->advance == 0.0f)
        record = nullptr;
    if (record == nullptr)
        return false;
    record->lastUsedFrame = CurrentFrame();
    return true;
}

bool Font::HasCharacter(uint32_t character, int size, uint32_t style)
{
    // A dynamic font answers without looking for a face or a record: control characters below 32
    // are refused and the rest accepted.
    if (IsDynamic())
        return character >= 32;
    return IsCharacterInTexture(character, size, style);
}
} // namespace TextRenderingPrivate
