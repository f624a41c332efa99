/*
 * Turns leaderboard entries into two parallel rich texts, one of names and one of scores, whose
 * lines must stay matched because separate labels show them. Build walks the entries once and
 * writes both texts, passing each display name through AppendSafeName so that only its own colour
 * tags remain. SafeName offers the same filter for a single managed string.
 */
#include "Game/Flow/Results/LeaderboardText.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/System/UnicodeText.h"

namespace Game
{
namespace
{
void AppendDecimal(std::u16string& out, int32_t value)
{
    char digits[12];
    int count = 0;
    // Negating as unsigned keeps the lowest value valid: -2147483648 gives 2147483648, whose ten
    // digits fit the buffer. The do-while writes "0" for zero.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    do
    {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        out += u'-';
    // The digits were collected lowest first, so they are appended backwards.
    while (count > 0)
        out += char16_t(digits[--count]);
}

void AppendText(std::u16string& out, managed::String* text)
{
    if (text != nullptr)
        out += text->View();
}
} // namespace

LeaderboardEntry* LeaderboardEntry::New(int32_t rank, managed::String* name, managed::String* score, bool local)
{
    auto* entry = managed::New<LeaderboardEntry>();
    entry->rank = rank;
    entry->displayName = name;
    entry->formattedScore = score;
    entry->isLocalPlayer = local;
    return entry;
}

// Every "<" opens markup: a tag up to its ">" is dropped whole, and a "<" with no ">" after it is
// dropped alone, since it could close over the pattern's own tags that follow the name.
void LeaderboardText::AppendSafeName(std::u16string& out, std::u16string_view name)
{
    int32_t codePoints = 0;
    for (size_t i = 0; i < name.size() && codePoints < kNameCodePoints; ++i)
    {
        const char16_t unit = name[i];
        if (unit == u'<')
        {
            // Dropped markup does not count towards the limit. "<b>Al</b>" gives "Al"; in "a<b" no
            // ">" follows, so only the "<" goes and "ab" remains.
            const size_t end = name.find(u'>', i + 1);
            if (end != std::u16string_view::npos)
                i = end;
            continue;
        }
        // A whole pair is copied at once and counts as one code point, so 22 such characters take
        // 44 units.
        if (unicode::IsHighSurrogate(unit) && i + 1 < name.size() && unicode::IsLowSurrogate(name[i + 1]))
        {
            out += unit;
            out += name[++i];
        }
        else
        {
            out += unicode::IsHighSurrogate(unit) || unicode::IsLowSurrogate(unit) ? u'\uFFFD' : unit;
        }
        ++codePoints;
    }
}

managed::String* LeaderboardText::SafeName(managed::String* name)
{
    std::u16string safe;
    // A null name gives an empty string, not null.
    if (name != nullptr)
        AppendSafeName(safe, name->View());
    return managed::String::New(safe);
}

// Names lines read "<colour><rank>. <name><closing>", scores lines "<colour><score><closing>",
// each line after the first on a new line.
void LeaderboardText::Build(managed::ArrayOf<LeaderboardEntry*>* entries, std::u16string& names, std::u16string& scores)
{
    // Cleared before the null check, so null entries leave empty texts rather than the previous
    // list's.
    names.clear();
    scores.clear();
    if (entries == nullptr)
        return;
    for (size_t i = 0; i < entries->GetLength(); ++i)
    {
        const LeaderboardEntry* entry = entries->Data()[i];
        // A null entry is skipped in both texts, which keeps their lines matched.
        if (entry == nullptr)
            continue;
        const bool first = i == 0;
        // The local player's colour wins over the first line's. The closing tag below uses the
        // same two conditions, so it is added exactly when a colour was opened.
        const std::u16string_view colour
            = entry->isLocalPlayer ? kLocalColour : (first ? kFirstColour : std::u16string_view {});
        const std::u16string_view closing = entry->isLocalPlayer || first ? kClosing : std::u16string_view {};
        if (!first)
        {
            names += u'\n';
            scores += u'\n';
        }
        // At index 0 an entry of rank 1 named "Al", not the local player, gives "<color=#ffffff>1.
        // Al</color>"; at index 2 with rank 3 it gives a line break and "3. Al".
        names += colour;
        AppendDecimal(names, entry->rank);
        names += u". ";
        if (entry->displayName != nullptr)
            AppendSafeName(names, entry->displayName->View());
        names += closing;
        scores += colour;
        // A null score adds nothing, but its line still stands, so later scores stay beside their
        // names.
        AppendText(scores, entry->formattedScore);
        scores += closing;
    }
}

RADIR_MANAGED_CLASS(LeaderboardEntry, managed::Object, kGameNamespace, "LeaderboardEntry")
{
    RADIR_FIELD(rank);
    RADIR_FIELD(displayName);
    RADIR_FIELD(formattedScore);
    RADIR_FIELD(isLocalPlayer);
}

RADIR_MANAGED_CLASS(LeaderboardText, managed::Object, kGameNamespace, "LeaderboardText")
{
    RADIR_METHOD(SafeName);
}
} // namespace Game
