#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"

namespace Game
{
// Shows and sets whether the touch halves are swapped. The toggle's change event calls
// `ApplyToggleState` through the scene's wiring.
struct SwapSidesToggle : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Toggle* toggle;

    void Start();
    void ApplyToggleState();
};
RADIR_MANAGED_TYPE(SwapSidesToggle);
} // namespace Game
