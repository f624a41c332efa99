/*
 * Keeps a score's number, rank and date with the ids of its player and board. Player and board are
 * linked by id text, not by pointers to their objects. Only the board id and the value have
 * setters; the remaining fields get their values in ConstructFull.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/DateTime.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine::SocialPlatforms
{
// One score of one player on one leaderboard.
struct SocialScore : managed::Object
{
    managed::DateTime date;
    // Stored apart from value: set_value does not refresh this text.
    managed::String* formattedValue;
    managed::String* userID;
    int32_t rank;
    managed::String* leaderboardID;
    int64_t value;

    void ConstructFull(managed::String* board, int64_t scoreValue, managed::String* user, managed::DateTime when,
        managed::String* formatted, int32_t scoreRank);
    // The placeholder user, now, no formatted text and rank -1.
    void Construct(managed::String* board, int64_t scoreValue);
    managed::String* get_leaderboardID() { return leaderboardID; }
    void set_leaderboardID(managed::String* text) { leaderboardID = text; }
    int64_t get_value() { return value; }
    void set_value(int64_t scoreValue) { value = scoreValue; }
    managed::String* get_userID() { return userID; }
    managed::String* get_formattedValue() { return formattedValue; }
    int32_t get_rank() { return rank; }
    managed::DateTime get_date() { return date; }
    managed::String* ToString();
};
RADIR_MANAGED_TYPE(SocialScore);
} // namespace RadirEngine::SocialPlatforms
