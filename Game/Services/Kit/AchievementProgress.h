#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace Game::Kit
{
// One achievement as the kit's service last reported it; stored in the manager's cache file.
struct AchievementProgress : managed::Object
{
    managed::String* identifier;
    float percentComplete; // 0 to 100

    static AchievementProgress* New(managed::String* id, float percent);
    managed::String* get_Identifier() { return identifier; }
    void set_Identifier(managed::String* value) { identifier = value; }
    float get_PercentComplete() { return percentComplete; }
    void set_PercentComplete(float value) { percentComplete = value; }
};
RADIR_MANAGED_TYPE(AchievementProgress);
} // namespace Game::Kit
