#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Play/Level/LayerTrigger.h"
#include "ScriptApi/Core/Transform.h"

#include <cstdint>

namespace Game
{
// The fixed frame of a level scene: where the runner starts and in which colour, the finish
// trigger, the style variant, and three test flags that a shipped scene leaves off.
struct LevelLayout : LazySingletonBehaviour<LevelLayout>
{
    static constexpr const char* kShowAllGoalObjectsWarning
        = "LevelLayout: 'showAllGoalObjects' is set; every goal-gated boost pickup is shown.";
    static constexpr const char* kHidePickupsWarning
        = "LevelLayout: 'hidePickups' is set; the goal pickups are hidden.";
    static constexpr const char* kChallengeWarning
        = "LevelLayout: 'challengeAlwaysAvailable' is set; the challenge colour swap always applies.";

    bool showAllGoalObjects;
    bool hidePickups;
    bool challengeAlwaysAvailable;
    int32_t startColourMode;
    LayerTrigger* finishTrigger;
    RadirEngine::Transform* startPoint;
    int32_t styleVariant;

    void Construct();
    void Start();
};
RADIR_MANAGED_TYPE(LevelLayout);
} // namespace Game
