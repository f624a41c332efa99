#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// A development menu over the progress: reset, back, and two unlock-all buttons. Each ends by
// leaving for the title scene.
struct DebugProgressMenu : RadirEngine::MonoBehaviour
{
    static constexpr const char* kLeaveTrigger = "Leave";
    static constexpr float kLeaveDelay = 0.4f;
    static constexpr float kUnlockedBestTime = 100.0f;
    // The unlock buttons fill in records (and so achievements) never earned: they only work in
    // development builds; in a release build they just leave.
#ifdef NDEBUG
    static inline bool unlockAllowed = false;
#else
    static inline bool unlockAllowed = true;
#endif

    RadirEngine::Animator* animator;

    void OnReset();
    void OnBack()
    {
        Leave();
    }
    void OnUnlockAll()
    {
        Unlock(false);
    }
    void OnUnlockAllWithGoals()
    {
        Unlock(true);
    }

private:
    void Unlock(bool withGoals);
    void Leave();
};
RADIR_MANAGED_TYPE(DebugProgressMenu);
} // namespace Game
