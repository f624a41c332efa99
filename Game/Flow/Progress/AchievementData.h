#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/String.h"

namespace Game
{
// The local copy of the achievements' progress, kept in its own file so that each is reported
// once: percent complete (0-100) by identifier.
struct AchievementData : managed::Object
{
    using PercentTable = managed::Dictionary<managed::String*, float>;

    PercentTable* percentById;

    void Construct();
    // 0 for an identifier not stored.
    float GetPercent(managed::String* id);
    void SetPercent(managed::String* id, float percent);
    void Clear();
    bool IsEarned(managed::String* id) { return GetPercent(id) >= 100.0f; }
};
RADIR_MANAGED_TYPE(AchievementData);
} // namespace Game
