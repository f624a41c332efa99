#include "ScriptApi/SocialPlatforms/GameCenter/GcLeaderboard.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#define RADIR_GC_LEADERBOARD "RadirEngine.SocialPlatforms.GameCenter.GcLeaderboard::"

namespace RadirEngine::SocialPlatforms::GameCenter
{
void GcLeaderboard::Construct(SocialLeaderboard* board)
{
    genericLeaderboard = board;
}

void GcLeaderboard::Finalize()
{
    // The root finaliser has nothing to release; a failing release must not stop the collector.
    try
    {
        Dispose();
    }
    catch (const managed::ThrownException&)
    {
    }
}

void GcLeaderboard::SetScores(managed::ArrayOf<GcScoreData>* scoreData)
{
    if (genericLeaderboard == nullptr)
        return;
    auto* scores = managed::ArrayOf<SocialScore*>::New(scoreData != nullptr ? scoreData->GetLength() : 0);
    for (uint32_t i = 0; i < scores->GetLength(); ++i)
        scores->Data()[i] = scoreData->Data()[i].Convert();
    genericLeaderboard->SetScores(scores);
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    if (genericLeaderboard != nullptr)
        genericLeaderboard->SetLocalUserScore(scoreData.Convert());
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (genericLeaderboard != nullptr)
        genericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(managed::String* title)
{
    if (genericLeaderboard != nullptr)
        genericLeaderboard->SetTitle(title);
}

void GcLeaderboard::Internal_LoadScores(
    managed::String* category, int32_t from, int32_t count, int32_t playerScope, int32_t timeScope)
{
    RADIR_INTERNAL_CALL(void (*)(GcLeaderboard*, managed::String*, int32_t, int32_t, int32_t, int32_t),
        RADIR_GC_LEADERBOARD
        "Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)")(this,
        category, from, count, playerScope, timeScope);
}

void GcLeaderboard::Internal_LoadScoresWithUsers(
    managed::String* category, int32_t timeScope, managed::ArrayOf<managed::String*>* userIDs)
{
    RADIR_INTERNAL_CALL(void (*)(GcLeaderboard*, managed::String*, int32_t, managed::ArrayOf<managed::String*>*),
        RADIR_GC_LEADERBOARD "Internal_LoadScoresWithUsers(System.String,System.Int32,System.String[])")(this,
        category, timeScope, userIDs);
}

bool GcLeaderboard::Loading()
{
    return RADIR_INTERNAL_CALL(bool (*)(GcLeaderboard*), RADIR_GC_LEADERBOARD "Loading()")(this);
}

void GcLeaderboard::Dispose()
{
    RADIR_INTERNAL_CALL(void (*)(GcLeaderboard*), RADIR_GC_LEADERBOARD "Dispose()")(this);
}

RADIR_MANAGED_CLASS(GcLeaderboard, managed::Object, "RadirEngine.SocialPlatforms.GameCenter", "GcLeaderboard")
{
    builder.AddField("m_InternalLeaderboard", &GcLeaderboard::internalLeaderboard).Private();
    builder.AddField("m_GenericLeaderboard", &GcLeaderboard::genericLeaderboard).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Wraps);
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(SetScores);
    RADIR_METHOD(SetLocalScore);
    RADIR_METHOD(SetMaxRange);
    RADIR_METHOD(SetTitle);
    RADIR_METHOD(Internal_LoadScores);
    RADIR_METHOD(Internal_LoadScoresWithUsers);
    RADIR_METHOD(Loading);
    RADIR_METHOD(Dispose);
}
} // namespace RadirEngine::SocialPlatforms::GameCenter

#undef RADIR_GC_LEADERBOARD
