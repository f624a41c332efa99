#pragma once

#include "Game/Flow/Screens/AreaTracker.h"

namespace Game
{
// The tutorial level's tracker: no timer, and a hint per tutorial area, picked by the area's
// name; the tap area's hint waits for the player's tap, which brings the time scale back to 1.
struct TutorialHints : AreaTracker
{
    // The four tutorial areas, in the order of the hints they fire: A, C, D, then B (waits).
    static constexpr const char* kAreaNames[4] = {"TutorialRun", "TutorialJump", "TutorialColour", "TutorialTap"};

    bool waitingForTap;

    void Start();
    void OnAreaChanged(AreaZone* area);
    void OnTap();
};
RADIR_MANAGED_TYPE(TutorialHints);
} // namespace Game
