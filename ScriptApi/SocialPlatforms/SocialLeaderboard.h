/*
 * Defines a range of ranks and the leaderboard object that carries a query together with its
 * answer. The id, range, scopes and user filter describe the query; title, scores, local user
 * score and max range hold the answer. The setters simply replace the stored value and take it as
 * given, null included.
 */
#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/SocialPlatforms/SocialScore.h"

#include <cstdint>

namespace RadirEngine::SocialPlatforms
{
// The ranks a leaderboard query asks for.
struct ScoreRange
{
    int32_t from;
    int32_t count;

    void Construct(int32_t fromRank, int32_t rankCount)
    {
        from = fromRank;
        count = rankCount;
    }
};
// Two 4-byte fields without padding; adding or widening a field stops the build here.
static_assert(sizeof(ScoreRange) == 8);
RADIR_MANAGED_TYPE(ScoreRange);

// A leaderboard query and what the service answered to it. The scopes go to the service
// unchanged: user scope 0 is everyone, time scope 2 all time.
struct SocialLeaderboard : managed::Object
{
    // Construct sets this to false, and the struct offers a getter but no setter for it.
    bool loading;
    SocialScore* localUserScore;
    uint32_t maxRange;
    managed::ArrayOf<SocialScore*>* scores;
    managed::String* title;
    // Reached through GetUserFilter and SetUserFilter; ToString prints only how many ids it holds.
    managed::ArrayOf<managed::String*>* userIDs;
    managed::String* id;
    int32_t userScope;
    ScoreRange range;
    int32_t timeScope;

    // Used for the id, the title and the local score's board id alike.
    static constexpr const char* kPlaceholderBoard = "Invalid";

    void Construct();
    void SetLocalUserScore(SocialScore* score) { localUserScore = score; }
    void SetMaxRange(uint32_t value) { maxRange = value; }
    void SetScores(managed::ArrayOf<SocialScore*>* value) { scores = value; }
    void SetTitle(managed::String* value) { title = value; }
    managed::ArrayOf<managed::String*>* GetUserFilter() { return userIDs; }
    void SetUserFilter(managed::ArrayOf<managed::String*>* value) { userIDs = value; }
    managed::String* get_id() { return id; }
    void set_id(managed::String* value) { id = value; }
    int32_t get_userScope() { return userScope; }
    void set_userScope(int32_t value) { userScope = value; }
    // Returns a copy, so changing a field of the result leaves the leaderboard as it was; hand the
    // changed range to set_range.
    ScoreRange get_range() { return range; }
    void set_range(ScoreRange value) { range = value; }
    int32_t get_timeScope() { return timeScope; }
    void set_timeScope(int32_t value) { timeScope = value; }
    bool get_loading() { return loading; }
    SocialScore* get_localUserScore() { return localUserScore; }
    uint32_t get_maxRange() { return maxRange; }
    managed::ArrayOf<SocialScore*>* get_scores() { return scores; }
    managed::String* get_title() { return title; }
    managed::String* ToString();
};
RADIR_MANAGED_TYPE(SocialLeaderboard);
} // namespace RadirEngine::SocialPlatforms
