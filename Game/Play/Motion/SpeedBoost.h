#pragma once

#include "Game/Play/Runner/RunSpeedController.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// Reacts to collected boost pickups: value 1 kicks forward; value 2 kicks and starts a timed
// boost during which the horizontal speed is damped less. A second boost during one runs its own
// timer; the first to finish ends the boost.
struct SpeedBoost : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    RunSpeedController* runSpeed;
    float smallKick;
    float boostKick;
    float boostDuration;
    bool isBoosting;
    Handler* BoostStarted;
    Handler* BoostEnded;

    void Construct();
    bool IsBoosting() const { return isBoosting; }
    float BoostDuration() const { return boostDuration; }
    void add_BoostStarted(Handler* handler);
    void remove_BoostStarted(Handler* handler);
    void add_BoostEnded(Handler* handler);
    void remove_BoostEnded(Handler* handler);

    void Start();
    void OnPickup(int32_t value);
    void EndBoost();
};
RADIR_MANAGED_TYPE(SpeedBoost);

// Waits the boost's duration in scaled time, then ends it.
struct SpeedBoostTimer : managed::Object
{
    SpeedBoost* owner;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(SpeedBoostTimer);
} // namespace Game
