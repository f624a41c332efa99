#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Flow/Panels/PanelPair.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game
{
// Opens and closes the scene's panel pairs by name, and keeps the action a back press runs.
struct ScreenNavigator : LazySingletonBehaviour<ScreenNavigator>
{
    using ReturnAction = RadirEngine::Events::EventAction<>;

    managed::ArrayOf<PanelPair*>* panels;
    ReturnAction* returnAction;

    // Nothing happens for a name no pair has; the return action then keeps its value.
    void Open(managed::String* name, ReturnAction* onReturn);
    void Close(managed::String* name);
    void RunReturnAction();

    void Awake();

private:
    PanelPair* Find(managed::String* name);
};
RADIR_MANAGED_TYPE(ScreenNavigator);
} // namespace Game
