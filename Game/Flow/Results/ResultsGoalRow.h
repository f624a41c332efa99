#pragma once

#include "Game/Flow/Screens/FadingLabel.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// One goal line of the results screen: held before, earned now, or (the challenge goal) locked
// and unlocked, each an animator trigger; the pickup count beside it.
struct ResultsGoalRow : RadirEngine::MonoBehaviour
{
    static constexpr const char* kHeldBeforeTrigger = "HeldBefore";
    static constexpr const char* kEarnedNowTrigger = "EarnedNow";
    static constexpr const char* kLockedTrigger = "Locked";
    static constexpr const char* kUnlockedTrigger = "Unlocked";

    RadirEngine::Animator* animator;
    FadingLabel* countText;

    void ShowHeldBefore() { Fire(kHeldBeforeTrigger); }
    void ShowEarnedNow();
    // Only a text that is not empty is set.
    void SetCountText(managed::String* text);
    void ShowLocked() { Fire(kLockedTrigger); }
    void ShowUnlocked() { Fire(kUnlockedTrigger); }

private:
    void Fire(const char* trigger);
};
RADIR_MANAGED_TYPE(ResultsGoalRow);
} // namespace Game
