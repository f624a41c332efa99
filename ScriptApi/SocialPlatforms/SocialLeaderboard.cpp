/*
 * Gives a new leaderboard query its defaults, prints its state and registers it and its range
 * struct for scripts. Construct puts placeholder texts, a placeholder score and empty arrays into
 * the reference fields. The setters can replace these with null later, which is why ToString tests
 * both arrays before it asks for a length.
 */
#include "ScriptApi/SocialPlatforms/SocialLeaderboard.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/SocialPlatforms/SocialText.h"

namespace RadirEngine::SocialPlatforms
{
void SocialLeaderboard::Construct()
{
    set_id(managed::String::NewFromUTF8(kPlaceholderBoard));
    // Starts at rank 1 and covers 10 ranks; the second number is a count, not the last rank.
    set_range(ScoreRange {1, 10});
    set_userScope(0);
    set_timeScope(2);
    loading = false;
    // The short SocialScore constructor fills in the rest, so until a real score is set this one
    // has value 0, rank -1 and user id "0".
    localUserScore = managed::New<SocialScore>(
        &SocialScore::Construct, managed::String::NewFromUTF8(kPlaceholderBoard), int64_t(0));
    maxRange = 0;
    scores = managed::ArrayOf<SocialScore*>::New(0);
    title = managed::String::NewFromUTF8(kPlaceholderBoard);
    userIDs = managed::ArrayOf<managed::String*>::New(0);
}

managed::String* SocialLeaderboard::ToString()
{
    // With no separator given, the labels carry the punctuation. A newly constructed leaderboard
    // begins ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0'.
    SocialText text;
    text.Label("ID: '").Add(id).Label("' Title: '").Add(title).Label("' Loading: '").Add(loading);
    text.Label("' Range: [").Add(range.from).Label(",").Add(range.count).Label("] MaxRange: '").Add(maxRange);
    // Prints the number of scores, not the scores; a null array counts as 0. The cast selects the
    // int32_t overload of Add whatever integer type GetLength returns.
    text.Label("' Scores: '").Add(int32_t(scores != nullptr ? scores->GetLength() : 0));
    text.Label("' UserScope: '").Add(userScope).Label("' TimeScope: '").Add(timeScope);
    text.Label("' UserFilter: '").Add(int32_t(userIDs != nullptr ? userIDs->GetLength() : 0)).Label("'");
    return text.Finish();
}

RADIR_MANAGED_STRUCT(ScoreRange, "RadirEngine.SocialPlatforms", "Range")
{
    RADIR_FIELD(from);
    RADIR_FIELD(count);
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(SocialLeaderboard, managed::Object, "RadirEngine.SocialPlatforms.Impl", "Leaderboard")
{
    builder.AddField("m_Loading", &SocialLeaderboard::loading).Private();
    builder.AddField("m_LocalUserScore", &SocialLeaderboard::localUserScore).Private();
    builder.AddField("m_MaxRange", &SocialLeaderboard::maxRange).Private();
    builder.AddField("m_Scores", &SocialLeaderboard::scores).Private();
    builder.AddField("m_Title", &SocialLeaderboard::title).Private();
    builder.AddField("m_UserIDs", &SocialLeaderboard::userIDs).Private();
    builder.AddField("m_ID", &SocialLeaderboard::id).Private();
    builder.AddField("m_UserScope", &SocialLeaderboard::userScope).Private();
    builder.AddField("m_Range", &SocialLeaderboard::range).Private();
    builder.AddField("m_TimeScope", &SocialLeaderboard::timeScope).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(SetLocalUserScore);
    RADIR_METHOD(SetMaxRange);
    RADIR_METHOD(SetScores);
    RADIR_METHOD(SetTitle);
    RADIR_METHOD(GetUserFilter);
    RADIR_METHOD(SetUserFilter);
    RADIR_METHOD(get_id);
    RADIR_METHOD(set_id);
    RADIR_METHOD(get_userScope);
    RADIR_METHOD(set_userScope);
    RADIR_METHOD(get_range);
    RADIR_METHOD(set_range);
    RADIR_METHOD(get_timeScope);
    RADIR_METHOD(set_timeScope);
    RADIR_METHOD(get_loading);
    RADIR_METHOD(get_localUserScore);
    RADIR_METHOD(get_maxRange);
    RADIR_METHOD(get_scores);
    RADIR_METHOD(get_title);
    RADIR_METHOD(ToString);
}
} // namespace RadirEngine::SocialPlatforms
