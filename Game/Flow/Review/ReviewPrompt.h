#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// The prompt's panel: rate now (opens the store's review page), later (asks again a day after it
// was shown) or never. Each answer goes back to the scene the prompt came from.
struct ReviewPrompt : RadirEngine::MonoBehaviour
{
    static constexpr const char* kReviewUrl = "https://apps.example.com/app/radir-runner/review";
    static constexpr const char* kShowTrigger = "Show";
    static constexpr const char* kHideTrigger = "Hide";
    static constexpr float kReturnDelay = 0.4f;

    RadirEngine::Animator* animator;

    void Awake();
    void Start();
    void OnRate();
    void OnLater();
    void OnNever();

private:
    void HideAndReturn();
};
RADIR_MANAGED_TYPE(ReviewPrompt);
} // namespace Game
