#pragma once

#include "Game/Play/Motion/SpeedBoost.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Controls/Slider.h"

namespace Game
{
// The running boost's remaining time as a draining bar, faded in while the boost runs and out
// after it; the component switches itself off once faded out.
struct BoostTimerIndicator : RadirEngine::MonoBehaviour
{
    static constexpr float kFadeRate = 8.0f;
    static constexpr float kHiddenAlpha = 0.01f;

    SpeedBoost* boost;
    RadirEngine::CanvasGroup* group;
    RadirEngine::UI::Slider* bar;
    RadirEngine::GameObject* root;
    bool visible;
    float duration;
    float startTime;

    void Start();
    void Update();
    void OnBoostStarted();
    void OnBoostEnded() { visible = false; }
};
RADIR_MANAGED_TYPE(BoostTimerIndicator);
} // namespace Game
