#pragma once

#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"

#include <cstdint>

namespace Game
{
// The menus' own input module: it keeps a selection for key and controller navigation, sends the
// update event to it every frame and turns the submit and cancel buttons into their events. It
// also reads a move direction three ways (latched axes, four keys, touch swipe steps); the axes
// and keys feed its move step.
struct MenuNavigationInputModule : RadirEngine::UI::InputModuleBase
{
    static constexpr float kAxisFireLevel = 0.9f;
    static constexpr float kSwipeStepX = 700.0f;
    static constexpr float kSwipeStepY = 250.0f;

    managed::String* horizontalAxis;
    managed::String* verticalAxis;
    managed::String* submitButton;
    managed::String* cancelButton;
    bool horizontalArmed;
    bool verticalArmed;
    float swipeX;
    float swipeY;
    int32_t swipeStepsX;
    int32_t swipeStepsY;

    void Construct();

    // Always false: the event system takes the module only as its fallback, the first supported one.
    bool WantsActivation() { return false; }
    void OnActivate();
    void OnDeactivate();
    void Process();

    // The move event for one frame's vector (components -1, 0 or +1); whether its record was used.
    bool SendMove(RadirEngine::Vector2 move);
    RadirEngine::Vector2 ReadMove();
    RadirEngine::Vector2 ReadAxisMove();
    RadirEngine::Vector2 ReadKeyMove();
    RadirEngine::Vector2 ReadSwipeMove();
};
RADIR_MANAGED_TYPE(MenuNavigationInputModule);
} // namespace Game
