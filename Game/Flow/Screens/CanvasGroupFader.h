#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/CanvasGroup.h"

namespace Game
{
// Eases a canvas group's alpha toward a target by a factor per frame; toward 0 it snaps once
// nearly there, so a faded group ends fully clear.
struct CanvasGroupFader : RadirEngine::MonoBehaviour
{
    static constexpr float kSnapBelow = 0.01f;

    float speed;
    RadirEngine::CanvasGroup* group;
    float targetAlpha;

    void Construct();
    float get_TargetAlpha() const { return targetAlpha; }
    void set_TargetAlpha(float value) { targetAlpha = value; }
    void Update();
};
RADIR_MANAGED_TYPE(CanvasGroupFader);
} // namespace Game
