#pragma once

#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/TimeManager.h"

// A reset TimeManager in its game-manager slot, as the player's start makes it, for programs that
// start no player. With a clock, time reads that clock from a reset start, so the program moves
// time by hand.
inline TimeManager& InstallTimeManagerForTests(TimeManager::MonotonicClock clock = nullptr)
{
    auto* time = static_cast<TimeManager*>(
        ::Object::CreateByClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    time->Reset();
    if (clock != nullptr)
    {
        time->SetMonotonicClock(clock);
        time->ResetTime(true);
    }
    SetGameManager(kTimeManagerSlot, time);
    return *time;
}
