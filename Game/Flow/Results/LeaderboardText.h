#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Game
{
// One line of a leaderboard list as the panel shows it.
struct LeaderboardEntry : managed::Object
{
    int32_t rank;
    managed::String* displayName;
    managed::String* formattedScore;
    bool isLocalPlayer;

    static LeaderboardEntry* New(int32_t rank, managed::String* name, managed::String* score, bool local);
};
RADIR_MANAGED_TYPE(LeaderboardEntry);

// The two rich texts of a leaderboard list: names (rank and name) and scores, one line per entry,
// the local player's and the first entry coloured. Names come from other players: their markup
// is removed, lone surrogates become U+FFFD and the name is cut at 22 code points, never inside a
// surrogate pair, so a name cannot restyle or break the patterns it is pasted into.
struct LeaderboardText : managed::Object
{
    static constexpr int32_t kNameCodePoints = 22;
    static constexpr std::u16string_view kLocalColour = u"<color=#ffd24a>";
    static constexpr std::u16string_view kFirstColour = u"<color=#ffffff>";
    static constexpr std::u16string_view kClosing = u"</color>";

    // Appends the safe form of `name` to `out`.
    static void AppendSafeName(std::u16string& out, std::u16string_view name);
    static managed::String* SafeName(managed::String* name);
    // Builds both texts into the two buffers (cleared first); returns nothing allocated on the
    // managed heap, so callers can reuse the buffers.
    static void Build(managed::ArrayOf<LeaderboardEntry*>* entries, std::u16string& names, std::u16string& scores);
};
RADIR_MANAGED_TYPE(LeaderboardText);
} // namespace Game
