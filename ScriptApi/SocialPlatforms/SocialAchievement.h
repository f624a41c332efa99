#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/DateTime.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine::SocialPlatforms
{
// A player's progress on one achievement.
struct SocialAchievement : managed::Object
{
    bool completed;
    bool hidden;
    managed::DateTime lastReportedDate;
    managed::String* id;
    double percentCompleted;

    static constexpr const char* kPlaceholderAchievementID = "unknown";

    void ConstructFull(managed::String* identifier, double percent, bool completedFlag, bool hiddenFlag,
        managed::DateTime reportedDate);
    void ConstructWith(managed::String* identifier, double percent);
    void Construct();
    managed::String* get_id() { return id; }
    void set_id(managed::String* value) { id = value; }
    double get_percentCompleted() { return percentCompleted; }
    void set_percentCompleted(double value) { percentCompleted = value; }
    bool get_completed() { return completed; }
    bool get_hidden() { return hidden; }
    managed::DateTime get_lastReportedDate() { return lastReportedDate; }
    managed::String* ToString();
};
RADIR_MANAGED_TYPE(SocialAchievement);
} // namespace RadirEngine::SocialPlatforms
