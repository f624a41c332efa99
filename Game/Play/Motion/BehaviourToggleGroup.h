#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game
{
// Behaviours that run only while something is in view: all off when it awakes, then switched on
// and off together, telling listeners (a hanging chain) which way it went.
struct BehaviourToggleGroup : RadirEngine::MonoBehaviour
{
    using VisibilityHandler = RadirEngine::Events::EventAction<bool>;

    managed::ArrayOf<RadirEngine::Behaviour*>* behaviours;
    VisibilityHandler* VisibilityChanged;

    void add_VisibilityChanged(VisibilityHandler* handler);
    void remove_VisibilityChanged(VisibilityHandler* handler);

    void Awake();
    void EnableAll();
    void DisableAll();

private:
    void SetAll(bool enabled);
};
RADIR_MANAGED_TYPE(BehaviourToggleGroup);
} // namespace Game
