/*
 * Builds one leaderboard row as a managed object: New allocates it, and Construct fills the fields
 * and cleans the display name on the way. The registration at the end makes the fields and
 * accessors known to the script runtime.
 */
#include "Game/Services/Kit/LeaderboardItem.h"

#include "Game/Services/Kit/KitNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Regex.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game::Kit
{
LeaderboardItem* LeaderboardItem::New(
    managed::String* displayName, int32_t score, managed::String* formatted, bool localPlayer, int32_t rank)
{
    auto* item = managed::New<LeaderboardItem>();
    item->Construct(displayName, score, formatted, localPlayer, rank);
    return item;
}

void LeaderboardItem::Construct(
    managed::String* displayName, int32_t itemScore, managed::String* formatted, bool localPlayer, int32_t itemRank)
{
    // Each match is replaced by nothing, while the text between tags stays: "<b>Ann</b>" becomes
    // "Ann". The cleaning happens here and not in set_PlayerDisplayName, which stores its value as
    // given.
    playerDisplayName = managed::Regex::Replace(displayName, kNameCleaningPattern, managed::String::Empty());
    score = itemScore;
    formattedScore = formatted;
    isLocalPlayer = localPlayer;
    rank = itemRank;
}

RADIR_MANAGED_CLASS(LeaderboardItem, managed::Object, kKitNamespace, "LeaderboardItem")
{
    RADIR_FIELD(score).Private();
    RADIR_FIELD(formattedScore).Private();
    RADIR_FIELD(playerDisplayName).Private();
    RADIR_FIELD(isLocalPlayer).Private();
    RADIR_FIELD(rank).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Score);
    RADIR_METHOD(set_Score);
    RADIR_METHOD(get_FormattedScore);
    RADIR_METHOD(set_FormattedScore);
    RADIR_METHOD(get_PlayerDisplayName);
    RADIR_METHOD(set_PlayerDisplayName);
    RADIR_METHOD(get_IsLocalPlayer);
    RADIR_METHOD(set_IsLocalPlayer);
    RADIR_METHOD(get_Rank);
    RADIR_METHOD(set_Rank);
}
} // namespace Game::Kit
