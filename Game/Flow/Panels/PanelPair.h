#pragma once

#include "Game/Flow/Panels/AnimatedPanel.h"
#include "Platform/ScriptingRuntime/String.h"

namespace Game
{
// Two animated panels shown and hidden together under one name.
struct PanelPair : RadirEngine::MonoBehaviour
{
    managed::String* pairName;
    AnimatedPanel* first;
    AnimatedPanel* second;
    bool on;

    void SetOn(bool value);
    bool get_On() const { return on; }

    void Awake();
};
RADIR_MANAGED_TYPE(PanelPair);
} // namespace Game
