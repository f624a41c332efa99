#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace Game::Kit
{
// One row of a leaderboard answer of the kit.
struct LeaderboardItem : managed::Object
{
    int32_t score;
    managed::String* formattedScore;
    managed::String* playerDisplayName;
    bool isLocalPlayer;
    int32_t rank;

    // What the kit's name cleaning removes from display names: markup tags and control characters,
    // which other players could use to dress their names up on our screens.
    static constexpr const char* kNameCleaningPattern = "<[^>]*>|[\\x00-\\x1f\\x7f]";

    static LeaderboardItem* New(
        managed::String* displayName, int32_t score, managed::String* formatted, bool localPlayer, int32_t rank);
    void Construct(managed::String* displayName, int32_t itemScore, managed::String* formatted, bool localPlayer,
        int32_t itemRank);
    int32_t get_Score() { return score; }
    void set_Score(int32_t value) { score = value; }
    managed::String* get_FormattedScore() { return formattedScore; }
    void set_FormattedScore(managed::String* value) { formattedScore = value; }
    managed::String* get_PlayerDisplayName() { return playerDisplayName; }
    void set_PlayerDisplayName(managed::String* value) { playerDisplayName = value; }
    bool get_IsLocalPlayer() { return isLocalPlayer; }
    void set_IsLocalPlayer(bool value) { isLocalPlayer = value; }
    int32_t get_Rank() { return rank; }
    void set_Rank(int32_t value) { rank = value; }
};
RADIR_MANAGED_TYPE(LeaderboardItem);
} // namespace Game::Kit
