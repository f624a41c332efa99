/*
 * Finds markup tags in UTF-16 text and records where each one lies and what it sets.
 * ParseRichTextTags walks the text once; at each "<" a name match decides whether a tag begins,
 * and the value or quad attributes are then read. The helpers share one position, which each moves
 * forward to where the next must continue. At the end the records are checked for nesting, and a
 * single misplaced tag discards them all.
 */
#include "Runtime/Fonts/Layout/RichTextTag.h"

#include "Runtime/CoreServices/Math/HTMLColor.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace TextRenderingPrivate
{
namespace
{
// Tried in this order; the last four exist only as quad attributes.
constexpr const char* kTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
// Runs parallel to the first six names, and the index constants below follow the same order, so a
// change to the name list has to be carried through all three.
constexpr int32_t kTagKinds[] = {kTagBold, kTagItalic, kTagColor, kTagSize, kTagMaterial, kTagQuad};
constexpr int kNameColor = 2;
constexpr int kNameSize = 3;
constexpr int kNameMaterial = 4;
constexpr int kNameQuad = 5;
constexpr int kNameX = 6;
constexpr int kNameY = 7;
constexpr int kNameWidth = 8;
constexpr int kNameHeight = 9;

// Borrows the caller's text, which must outlive the view; the end is given by the length, not by a
// terminator.
struct TextView
{
    const uint16_t* units;
    int length;
};

// Only ASCII code units can spell markup: a comparison on the low byte alone would read, say,
// U+0162 as "b" and turn non-Latin text into tags.
bool MatchesName(const TextView& text, int position, const char* name)
{
    // Only the text is lowered, so the names must be lower case. This is a prefix test: "bold"
    // matches "b", and the caller has to look at the unit that follows.
    for (; *name != '\0'; ++name, ++position)
    {
        if (position >= text.length)
            return false;
        uint16_t unit = text.units[position];
        if (unit >= 'A' && unit <= 'Z')
            unit = uint16_t(unit - 'A' + 'a');
        if (unit != uint16_t(*name))
            return false;
    }
    return true;
}

int NameLength(int index)
{
    return int(std::char_traits<char>::length(kTagNames[index]));
}

// The name of a tag starting at position ("<"). On success `position` is left on the "=", the
// space after "quad" or the ">" that accepted the name.
bool MatchTagName(const TextView& text, int& position, int& nameIndex, bool& closing)
{
    // The caller guarantees that the position is inside the text; a "<" as the last unit cannot
    // start a tag.
    if (text.units[position] != '<' || position + 1 >= text.length)
        return false;
    closing = text.units[position + 1] == '/';
    const int nameStart = position + (closing ? 2 : 1);
    for (int index = 0; index < int(std::size(kTagNames)); ++index)
    {
        if (!MatchesName(text, nameStart, kTagNames[index]))
            continue;
        const int after = nameStart + NameLength(index);
        // A name that runs up to the end of the text has nothing to accept it and is no tag.
        if (after >= text.length)
            continue;
        const uint16_t next = text.units[after];
        // The following unit settles the prefix match: in "<bold>" the name "b" is followed by "o"
        // and is refused. An "=" is accepted only in an opening tag.
        if ((!closing && next == '=') || (index == kNameQuad && next == ' ') || next == '>')
        {
            position = after;
            nameIndex = index;
            return true;
        }
    }
    return false;
}

// Expects the position on "="; otherwise it returns an empty value and does not move. Afterwards
// the position is on the ">" or space that ended the value, or at the end of the text.
std::string ParseTagValue(const TextView& text, int& position, bool stopAtSpace)
{
    std::string value;
    if (position >= text.length || text.units[position] != '=')
        return value;
    ++position;
    while (position < text.length)
    {
        const uint16_t unit = text.units[position];
        if (unit == '>' || (stopAtSpace && unit == ' '))
            break;
        value.push_back(char(uint8_t(unit)));
        ++position;
    }
    // Matching quotes are dropped only around at least one character: a quoted red becomes red,
    // while an empty pair of quotes stays as it is.
    if (value.size() >= 3 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return value;
}

ColorRGBA32 ParseColorValue(const std::string& value)
{
    ColorRGBA32 color;
    ParseHTMLColor(value.c_str(), color); // white when it is not a colour
    return color;
}

// Without a leading number the field keeps its default, so a bad width stays 1.
void ReadFloat(const std::string& value, float& field)
{
    float read = 0.0f;
    if (std::sscanf(value.c_str(), "%f", &read) == 1)
        field = read;
}

// In "<quad size=20 width=2>" the walk steps over the space, reads size 20, stops at the next
// space, steps over it and reads width 2. It ends on the ">" or at the end of the text.
void ParseQuadAttributes(const TextView& text, int& position, RichTextTag& tag)
{
    while (position < text.length && text.units[position] != '>')
    {
        int nameIndex = -1;
        for (int index = 0; index < int(std::size(kTagNames)); ++index)
        {
            const int after = position + NameLength(index);
            if (MatchesName(text, position, kTagNames[index]) && after < text.length && text.units[after] == '=')
            {
                nameIndex = index;
                position = after;
                break;
            }
        }
        switch (nameIndex)
        {
        case -1:
            // Nothing matched here; moving on by one unit keeps the loop from standing still.
            ++position;
            break;
        case kNameColor:
            // Colour, size and material set flags so that the format stack applies them; position,
            // width and height are only stored in the record.
            tag.flags |= kTagColor;
            tag.color = ParseColorValue(ParseTagValue(text, position, true));
            break;
        case kNameSize:
            tag.flags |= kTagSize;
            // A value that is not a number reads as 0.
            tag.size = int32_t(std::atol(ParseTagValue(text, position, true).c_str()));
            break;
        case kNameMaterial:
            tag.flags |= kTagMaterial;
            tag.material = int32_t(std::atol(ParseTagValue(text, position, true).c_str()));
            break;
        case kNameX:
            ReadFloat(ParseTagValue(text, position, true), tag.x);
            break;
        case kNameY:
            ReadFloat(ParseTagValue(text, position, true), tag.y);
            break;
        case kNameWidth:
            ReadFloat(ParseTagValue(text, position, true), tag.width);
            break;
        case kNameHeight:
            ReadFloat(ParseTagValue(text, position, true), tag.height);
            break;
        default:
            // "b", "i" and "quad" as attributes mean nothing; their values are walked over.
            break;
        }
    }
}
} // namespace

void ParseRichTextTags(const uint16_t* units, int length, RichTextTags& tags)
{
    tags.clear();
    const TextView text {units, length};
    int i = 0;
    while (i < length)
    {
        int position = i;
        int nameIndex = 0;
        bool closing = false;
        if (!MatchTagName(text, position, nameIndex, closing))
        {
            // Advances by one unit only, so in "<<b>" the tag at the second "<" is still found.
            ++i;
            continue;
        }
        RichTextTag tag;
        tag.start = i;
        // A record made from an attribute name carries the closing bit alone. No opening tag has
        // empty flags to match it, so one "<x>" turns the whole text plain.
        if (nameIndex <= kNameQuad)
            tag.flags = kTagKinds[nameIndex] | (closing ? kTagClosing : 0);
        else
            tag.flags = kTagClosing; // an attribute name as a tag never nests
        if (!closing)
        {
            if (nameIndex == kNameColor)
                tag.color = ParseColorValue(ParseTagValue(text, position, false));
            else if (nameIndex == kNameSize)
                tag.size = int32_t(std::atol(ParseTagValue(text, position, false).c_str()));
            else if (nameIndex == kNameMaterial)
                tag.material = int32_t(std::atol(ParseTagValue(text, position, false).c_str()));
            else if (nameIndex == kNameQuad)
                ParseQuadAttributes(text, position, tag);
        }
        // The ">" counts too: "<color=red>" at 0 leaves the position on 10 and gives length 11.
        tag.length = position - tag.start + 1;
        tags.push_back(tag);
        if (!closing && nameIndex == kNameQuad)
        {
            // Copied after the attributes are read, because nesting compares all the flags: a quad
            // with a size has 0x28 and its copy 0x8028. A written "</quad>" therefore finds no
            // open quad and fails the check.
            RichTextTag closingCopy = tag;
            closingCopy.flags |= kTagClosing;
            closingCopy.length = 0;
            tags.push_back(closingCopy);
        }
        i = position + 1;
    }
    if (!ValidateTagNesting(tags))
        tags.clear();
}

bool ValidateTagNesting(const RichTextTags& tags)
{
    dynamic_array<int32_t> open(kMemTempAlloc);
    for (const RichTextTag& tag : tags)
    {
        if ((tag.flags & kTagClosing) == 0)
        {
            open.push_back(tag.flags);
            continue;
        }
        // Only the kinds are compared, not the values, so "</color>" closes any colour. In
        // "<b><i>x</b></i>" the open list is 1, 2 when the closing 1 arrives, and the check fails.
        if (open.empty() || open.back() != (tag.flags & ~kTagClosing))
            return false;
        open.pop_back();
    }
    // A tag left open fails as well, so "<b>x" is plain text.
    return open.empty();
}
} // namespace TextRenderingPrivate
