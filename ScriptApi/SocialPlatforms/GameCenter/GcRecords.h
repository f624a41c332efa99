#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/SocialPlatforms/SocialAchievement.h"
#include "ScriptApi/SocialPlatforms/SocialAchievementDescription.h"
#include "ScriptApi/SocialPlatforms/SocialScore.h"
#include "ScriptApi/SocialPlatforms/SocialUserProfile.h"

#include <cstddef>
#include <cstdint>

// The records the engine fills from the game service's answers and passes to the platform's
// entry points. Their layouts are the contract with the engine side.
namespace RadirEngine::SocialPlatforms::GameCenter
{
struct GcUserProfileData
{
    managed::String* userName;
    managed::String* userID;
    int32_t isFriend;
    Texture2D* image;

    SocialUserProfile* Convert();
    // An index outside the array logs and stores nothing.
    void StoreInArray(managed::ArrayOf<SocialUserProfile*>*& array, int32_t index);
};
static_assert(sizeof(GcUserProfileData) == 32);
static_assert(offsetof(GcUserProfileData, isFriend) == 16 && offsetof(GcUserProfileData, image) == 24);

struct GcAchievementDescriptionData
{
    managed::String* identifier;
    managed::String* title;
    Texture2D* image;
    managed::String* achievedDescription;
    managed::String* unachievedDescription;
    int32_t hidden;
    int32_t points;

    SocialAchievementDescription* Convert();
};
static_assert(sizeof(GcAchievementDescriptionData) == 48);
static_assert(offsetof(GcAchievementDescriptionData, hidden) == 40);

struct GcAchievementData
{
    managed::String* identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate; // whole seconds since 1970-01-01

    SocialAchievement* Convert();
};
static_assert(sizeof(GcAchievementData) == 32);
static_assert(offsetof(GcAchievementData, completed) == 16 && offsetof(GcAchievementData, lastReportedDate) == 24);

struct GcScoreData
{
    managed::String* category;
    uint32_t valueLow;
    int32_t valueHigh;
    int32_t date; // whole seconds since 1970-01-01
    managed::String* formattedValue;
    managed::String* playerID;
    int32_t rank;

    SocialScore* Convert();
};
static_assert(sizeof(GcScoreData) == 48);
static_assert(offsetof(GcScoreData, valueLow) == 8 && offsetof(GcScoreData, date) == 16
    && offsetof(GcScoreData, formattedValue) == 24 && offsetof(GcScoreData, rank) == 40);

// 1970-01-01 00:00:00 plus the seconds, of unspecified kind.
managed::DateTime DateFromUnixSeconds(int32_t seconds);

RADIR_MANAGED_TYPE(GcUserProfileData);
RADIR_MANAGED_TYPE(GcAchievementDescriptionData);
RADIR_MANAGED_TYPE(GcAchievementData);
RADIR_MANAGED_TYPE(GcScoreData);
} // namespace RadirEngine::SocialPlatforms::GameCenter
