#pragma once

#include "Game/Flow/Screens/HudController.h"
#include "Game/Flow/Screens/HudMessages.h"
#include "Game/Play/Areas/AreaList.h"
#include "Game/Play/Areas/AreaZone.h"
#include "Game/Play/TimeControl.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

#include <cstdint>

namespace Game
{
// Follows the runner through the level's areas: on entering one it ramps the time scale to the
// area's and shows the area's hint (fading a shown one out elsewhere); outside every area the
// scale ramps back to 1. It looks every 0.1 s of real time, so slow motion does not delay it.
// Derived trackers hear each change through `OnAreaChanged`.
struct AreaTracker : RadirEngine::MonoBehaviour
{
    static constexpr float kPollSeconds = 0.1f;

    AreaList* areas;
    RadirEngine::Transform* runner;
    HudController* hud;
    HudMessages* messages;
    TimeControl* timeControl;
    AreaZone* currentArea;

    void Start();
    // The area the runner is in now, or null; empty here.
    void OnAreaChanged(AreaZone* area) { (void)area; }
    void ApplyArea(AreaZone* area);
    // One look at where the runner is; true when the area changed.
    bool Track();
};
RADIR_MANAGED_TYPE(AreaTracker);

// The tracking sequence, for the life of its tracker: a look each time 0.1 s of real time has
// passed since the last, at the end of a frame.
struct AreaTracking : managed::Object
{
    AreaTracker* owner;
    float lastLook;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(AreaTracking);

// A tracker for levels that show no timer: it hides the timer when it starts and adds nothing to
// area changes.
struct TimerlessAreaTracker : AreaTracker
{
    void Start();
    void OnAreaChanged(AreaZone* area) { (void)area; }
};
RADIR_MANAGED_TYPE(TimerlessAreaTracker);
} // namespace Game
