#include "ScriptApi/SocialPlatforms/SocialAchievement.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/SocialPlatforms/SocialText.h"
#include "ScriptApi/SocialPlatforms/SocialUserProfile.h"

namespace RadirEngine::SocialPlatforms
{
void SocialAchievement::ConstructFull(managed::String* identifier, double percent, bool completedFlag,
    bool hiddenFlag, managed::DateTime reportedDate)
{
    set_id(identifier);
    set_percentCompleted(percent);
    completed = completedFlag;
    hidden = hiddenFlag;
    lastReportedDate = reportedDate;
}

void SocialAchievement::ConstructWith(managed::String* identifier, double percent)
{
    ConstructFull(identifier, percent, false, false, managed::DateTime {0});
}

void SocialAchievement::Construct()
{
    ConstructWith(managed::String::NewFromUTF8(kPlaceholderAchievementID), 0.0);
}

managed::String* SocialAchievement::ToString()
{
    SocialText text(kSocialTextSeparator);
    text.Add(id).Add(percentCompleted).Add(completed).Add(hidden).Add(lastReportedDate);
    return text.Finish();
}

RADIR_MANAGED_CLASS(SocialAchievement, managed::Object, "RadirEngine.SocialPlatforms.Impl", "Achievement")
{
    builder.AddField("m_Completed", &SocialAchievement::completed).Private();
    builder.AddField("m_Hidden", &SocialAchievement::hidden).Private();
    builder.AddField("m_LastReportedDate", &SocialAchievement::lastReportedDate).Private();
    builder.AddField("m_ID", &SocialAchievement::id).Private();
    builder.AddField("m_PercentCompleted", &SocialAchievement::percentCompleted).Private();
    RADIR_CONSTRUCTOR(ConstructFull);
    RADIR_CONSTRUCTOR(ConstructWith);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_id);
    RADIR_METHOD(set_id);
    RADIR_METHOD(get_percentCompleted);
    RADIR_METHOD(set_percentCompleted);
    RADIR_METHOD(get_completed);
    RADIR_METHOD(get_hidden);
    RADIR_METHOD(get_lastReportedDate);
    RADIR_METHOD(ToString);
}
} // namespace RadirEngine::SocialPlatforms
