/*
 * Plain records that carry user, achievement and score results to scripts. Field order, widths and
 * padding are the contract, since user and score records cross by address or are written straight
 * into script array elements.
 */
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>

// The engine's view of the script platform's result records; layouts match the script structs.
struct GcUserProfileData
{
    ScriptingStringPtr userName;
    ScriptingStringPtr userID;
    int32_t isFriend;
    ScriptingObjectPtr image;
};
// The 4-byte flag is followed by 4 bytes of padding before the image pointer: 8 + 8 + 4 + 4 + 8.
static_assert(sizeof(GcUserProfileData) == 32);

struct GcAchievementDescriptionData
{
    ScriptingStringPtr identifier;
    ScriptingStringPtr title;
    ScriptingObjectPtr image;
    ScriptingStringPtr achievedDescription;
    ScriptingStringPtr unachievedDescription;
    int32_t hidden;
    int32_t points;
};
static_assert(sizeof(GcAchievementDescriptionData) == 48);

struct GcAchievementData
{
    ScriptingStringPtr identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};
static_assert(sizeof(GcAchievementData) == 32);

struct GcScoreData
{
    ScriptingStringPtr category;
    // The score is valueHigh * 2^32 + valueLow.
    uint32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingStringPtr formattedValue;
    ScriptingStringPtr playerID;
    int32_t rank;
};
static_assert(sizeof(GcScoreData) == 48);
// The date ends at byte 20, so padding moves the next pointer to 24.
static_assert(offsetof(GcScoreData, formattedValue) == 24 && offsetof(GcScoreData, rank) == 40);
