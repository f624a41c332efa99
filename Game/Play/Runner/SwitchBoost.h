#pragma once

#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// Rewards a well-timed colour switch with a forward kick: switching while standing on a surface
// of the new colour kicks at once; landing on one within the window after a switch kicks less the
// later it comes. At most one kick per switch.
struct SwitchBoost : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    ContactTracker* contacts;
    RunSpeedController* runSpeed;
    RunnerColourMode* colourMode;
    float kickSpeed;
    float landingWindow;
    bool kicked;
    Handler* BoostFired;

    void Construct();
    void add_BoostFired(Handler* handler);
    void remove_BoostFired(Handler* handler);

    void Start();
    void OnModeChanged(int32_t mode, bool programmatic);
    void OnContactAdded(ContactRecord* record, int32_t count, RadirEngine::Vector2 velocity);

    // The surface faces against gravity: its normal is more than 90 degrees from it.
    static bool FacesAgainstGravity(RadirEngine::Vector2 normal);

private:
    void Kick(float speed);
};
RADIR_MANAGED_TYPE(SwitchBoost);
} // namespace Game
