#include "ScriptApi/SocialPlatforms/GameCenter/GcRecords.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace RadirEngine::SocialPlatforms::GameCenter
{
managed::DateTime DateFromUnixSeconds(int32_t seconds)
{
    constexpr int64_t kUnixEpochTicks = 621355968000000000ll;
    return managed::DateTime {uint64_t(kUnixEpochTicks + int64_t(seconds) * 10000000)};
}

SocialUserProfile* GcUserProfileData::Convert()
{
    auto* profile = static_cast<SocialUserProfile*>(managed::NewObject(managed::ClassOf<SocialUserProfile>()));
    if (profile == nullptr)
        managed::RaiseOutOfMemory();
    profile->ConstructWith(userName, userID, isFriend == 1, 3, image);
    return profile;
}

void GcUserProfileData::StoreInArray(managed::ArrayOf<SocialUserProfile*>*& array, int32_t index)
{
    if (array == nullptr || index < 0 || uint32_t(index) >= array->GetLength())
    {
        ScriptLog::Info(managed::String::NewFromUTF8("Failed to store user profile: index out of bounds"));
        return;
    }
    array->Data()[index] = Convert();
}

SocialAchievementDescription* GcAchievementDescriptionData::Convert()
{
    auto* description = static_cast<SocialAchievementDescription*>(
        managed::NewObject(managed::ClassOf<SocialAchievementDescription>()));
    if (description == nullptr)
        managed::RaiseOutOfMemory();
    description->Construct(
        identifier, title, image, achievedDescription, unachievedDescription, hidden != 0, points);
    return description;
}

SocialAchievement* GcAchievementData::Convert()
{
    auto* achievement = static_cast<SocialAchievement*>(managed::NewObject(managed::ClassOf<SocialAchievement>()));
    if (achievement == nullptr)
        managed::RaiseOutOfMemory();
    achievement->ConstructFull(
        identifier, percentCompleted, completed != 0, hidden != 0, DateFromUnixSeconds(lastReportedDate));
    return achievement;
}

SocialScore* GcScoreData::Convert()
{
    auto* score = static_cast<SocialScore*>(managed::NewObject(managed::ClassOf<SocialScore>()));
    if (score == nullptr)
        managed::RaiseOutOfMemory();
    // The low half is unsigned: a top bit set must not make the score negative.
    const int64_t value = int64_t(uint64_t(uint32_t(valueHigh)) << 32 | uint64_t(valueLow));
    score->ConstructFull(category, value, playerID, DateFromUnixSeconds(date), formattedValue, rank);
    return score;
}

RADIR_MANAGED_STRUCT(GcUserProfileData, "RadirEngine.SocialPlatforms.GameCenter", "GcUserProfileData")
{
    builder.SequentialLayout();
    RADIR_FIELD(userName);
    RADIR_FIELD(userID);
    RADIR_FIELD(isFriend);
    RADIR_FIELD(image);
    RADIR_METHOD(Convert);
    RADIR_METHOD(StoreInArray);
}

RADIR_MANAGED_STRUCT(
    GcAchievementDescriptionData, "RadirEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData")
{
    builder.SequentialLayout();
    RADIR_FIELD(identifier);
    RADIR_FIELD(title);
    RADIR_FIELD(image);
    RADIR_FIELD(achievedDescription);
    RADIR_FIELD(unachievedDescription);
    RADIR_FIELD(hidden);
    RADIR_FIELD(points);
    RADIR_METHOD(Convert);
}

RADIR_MANAGED_STRUCT(GcAchievementData, "RadirEngine.SocialPlatforms.GameCenter", "GcAchievementData")
{
    builder.SequentialLayout();
    RADIR_FIELD(identifier);
    RADIR_FIELD(percentCompleted);
    RADIR_FIELD(completed);
    RADIR_FIELD(hidden);
    RADIR_FIELD(lastReportedDate);
    RADIR_METHOD(Convert);
}

RADIR_MANAGED_STRUCT(GcScoreData, "RadirEngine.SocialPlatforms.GameCenter", "GcScoreData")
{
    builder.SequentialLayout();
    RADIR_FIELD(category);
    RADIR_FIELD(valueLow);
    RADIR_FIELD(valueHigh);
    RADIR_FIELD(date);
    RADIR_FIELD(formattedValue);
    RADIR_FIELD(playerID);
    RADIR_FIELD(rank);
    RADIR_METHOD(Convert);
}
} // namespace RadirEngine::SocialPlatforms::GameCenter
