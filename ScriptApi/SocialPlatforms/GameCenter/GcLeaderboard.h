#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/SocialPlatforms/GameCenter/GcRecords.h"
#include "ScriptApi/SocialPlatforms/SocialLeaderboard.h"

namespace RadirEngine::SocialPlatforms::GameCenter
{
// One leaderboard request between the script and the engine: the native request handle (written
// and cleared by native code) and the leaderboard the answer fills.
struct GcLeaderboard : managed::Object
{
    void* internalLeaderboard;
    SocialLeaderboard* genericLeaderboard;

    void Construct(SocialLeaderboard* board);
    bool Wraps(managed::Object* board) { return board == genericLeaderboard; }
    void Finalize();

    // Called by native code while the scores load.
    void SetScores(managed::ArrayOf<GcScoreData>* scoreData);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(managed::String* title);

    void Internal_LoadScores(managed::String* category, int32_t from, int32_t count, int32_t playerScope,
        int32_t timeScope);
    void Internal_LoadScoresWithUsers(
        managed::String* category, int32_t timeScope, managed::ArrayOf<managed::String*>* userIDs);
    bool Loading();
    void Dispose();
};
RADIR_MANAGED_TYPE(GcLeaderboard);
} // namespace RadirEngine::SocialPlatforms::GameCenter
