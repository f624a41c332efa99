#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Slider.h"

#include <cstdint>

namespace Game
{
// The effects volume on a slider, both ways, with a sample sound at most every 0.3 s while the
// player drags, stopping 0.4 s after the last change. The value taken when the slider is first
// enabled does not count as a drag.
struct EffectsSlider : RadirEngine::MonoBehaviour
{
    static constexpr float kSampleInterval = 0.3f;
    static constexpr float kDragPause = 0.4f;

    RadirEngine::UI::Slider* slider;
    float lastSampleTime;
    float lastChangeTime;
    int32_t changeCount;

    void OnEnable();
    void OnDisable();
    void Update();
    void OnChanged(float v);
};
RADIR_MANAGED_TYPE(EffectsSlider);
} // namespace Game
