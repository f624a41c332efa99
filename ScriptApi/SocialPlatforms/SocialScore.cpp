/*
 * Fills a score, prints it and registers it for scripts. The short constructor only supplies
 * defaults and hands over to the full one, so a new field has to be set in one place. Both are
 * registered as constructors and differ by their parameter lists.
 */
#include "ScriptApi/SocialPlatforms/SocialScore.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/SocialPlatforms/SocialText.h"
#include "ScriptApi/SocialPlatforms/SocialUserProfile.h"

namespace RadirEngine::SocialPlatforms
{
void SocialScore::ConstructFull(managed::String* board, int64_t scoreValue, managed::String* user,
    managed::DateTime when, managed::String* formatted, int32_t scoreRank)
{
    set_leaderboardID(board);
    set_value(scoreValue);
    formattedValue = formatted;
    userID = user;
    date = when;
    rank = scoreRank;
}

void SocialScore::Construct(managed::String* board, int64_t scoreValue)
{
    // The clock is read at each construction, so two default scores can carry different dates.
    // Taking the user id from SocialUserProfile keeps it equal to the id of a profile that was not
    // filled yet.
    ConstructFull(board, scoreValue, managed::String::NewFromUTF8(SocialUserProfile::kPlaceholderUserID),
        EngineClock::get_Now(), managed::String::Empty(), -1);
}

managed::String* SocialScore::ToString()
{
    // The board id appears under the label Category, and formattedValue is left out. Rank 2 with
    // value 50 on board "b" begins Rank: '2' Value: '50' Category: 'b'.
    SocialText text;
    text.Label("Rank: '").Add(rank).Label("' Value: '").Add(value).Label("' Category: '").Add(leaderboardID);
    text.Label("' PlayerID: '").Add(userID).Label("' Date: '").Add(date).Label("'");
    return text.Finish();
}

RADIR_MANAGED_CLASS(SocialScore, managed::Object, "RadirEngine.SocialPlatforms.Impl", "Score")
{
    builder.AddField("m_Date", &SocialScore::date).Private();
    builder.AddField("m_FormattedValue", &SocialScore::formattedValue).Private();
    builder.AddField("m_UserID", &SocialScore::userID).Private();
    builder.AddField("m_Rank", &SocialScore::rank).Private();
    builder.AddField("m_LeaderboardID", &SocialScore::leaderboardID).Private();
    builder.AddField("m_Value", &SocialScore::value).Private();
    RADIR_CONSTRUCTOR(ConstructFull);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_leaderboardID);
    RADIR_METHOD(set_leaderboardID);
    RADIR_METHOD(get_value);
    RADIR_METHOD(set_value);
    RADIR_METHOD(get_userID);
    RADIR_METHOD(get_formattedValue);
    RADIR_METHOD(get_rank);
    RADIR_METHOD(get_date);
    RADIR_METHOD(ToString);
}
} // namespace RadirEngine::SocialPlatforms
