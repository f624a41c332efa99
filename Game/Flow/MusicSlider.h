#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Slider.h"

namespace Game
{
// The music level on a slider, both ways.
struct MusicSlider : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Slider* slider;

    void Start();
    void OnDestroy();
    void OnSliderChanged(float value);
};
RADIR_MANAGED_TYPE(MusicSlider);
} // namespace Game
