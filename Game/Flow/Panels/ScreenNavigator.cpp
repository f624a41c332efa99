/*
 * Finds panel pairs by name to switch them on or off, and holds one return action, supplied by the
 * latest open that found its pair. Closing a pair leaves that action in place.
 */
#include "Game/Flow/Panels/ScreenNavigator.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
void ScreenNavigator::Awake()
{
    if (panels == nullptr || panels->GetLength() == 0)
        RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8("ScreenNavigator: no panel pairs are set."));
}

// Compares the text of the names, not the pointers, and returns the first live match, so pair
// names need to be unique. Empty slots and pairs without a name are passed over.
PanelPair* ScreenNavigator::Find(managed::String* name)
{
    if (panels == nullptr || name == nullptr)
        return nullptr;
    for (PanelPair* pair : *panels)
    {
        if (SceneSetup::IsLive(pair) && pair->pairName != nullptr && pair->pairName->View() == name->View())
            return pair;
    }
    return nullptr;
}

void ScreenNavigator::Open(managed::String* name, ReturnAction* onReturn)
{
    if (PanelPair* pair = Find(name))
    {
        pair->SetOn(true);
        // Stored even when the pair was already on; a null argument clears the earlier action.
        returnAction = onReturn;
    }
}

void ScreenNavigator::Close(managed::String* name)
{
    if (PanelPair* pair = Find(name))
        pair->SetOn(false);
}

// The action stays stored after it runs, so a second call invokes it again.
void ScreenNavigator::RunReturnAction()
{
    if (returnAction != nullptr)
        returnAction->Invoke();
}

RADIR_MANAGED_CLASS(ScreenNavigator, LazySingletonBehaviour<ScreenNavigator>, kGameNamespace, "ScreenNavigator")
{
    RADIR_FIELD(panels);
    RADIR_FIELD(returnAction).Private();
    RADIR_METHOD(Open);
    RADIR_METHOD(Close);
    RADIR_METHOD(RunReturnAction);
    RADIR_METHOD(Awake).Private();
}
} // namespace Game
