/*
 * Switches a list of behaviours as one and tells subscribers the new state. All switching goes
 * through SetAll, which raises no event itself.
 */
#include "Game/Play/Motion/BehaviourToggleGroup.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void BehaviourToggleGroup::add_VisibilityChanged(VisibilityHandler* handler)
{
    VisibilityChanged = CombinedHandler(VisibilityChanged, handler, true);
}

void BehaviourToggleGroup::remove_VisibilityChanged(VisibilityHandler* handler)
{
    VisibilityChanged = CombinedHandler(VisibilityChanged, handler, false);
}

void BehaviourToggleGroup::Awake()
{
    // No event is raised here, so listeners keep their own state until the first EnableAll or
    // DisableAll.
    SetAll(false);
}

void BehaviourToggleGroup::EnableAll()
{
    // The behaviours change before the event, so a handler finds them already in the new state.
    // Repeated calls are not filtered: each one raises the event again.
    SetAll(true);
    if (VisibilityChanged != nullptr)
        VisibilityChanged->Invoke(true);
}

void BehaviourToggleGroup::DisableAll()
{
    SetAll(false);
    if (VisibilityChanged != nullptr)
        VisibilityChanged->Invoke(false);
}

void BehaviourToggleGroup::SetAll(bool enabled)
{
    // With no list there is nothing to switch, but EnableAll and DisableAll still raise their
    // event.
    if (behaviours == nullptr)
        return;
    for (size_t i = 0; i < behaviours->GetLength(); ++i)
    {
        RadirEngine::Behaviour* behaviour = (*behaviours)[i];
        if (SceneSetup::IsLive(behaviour))
            behaviour->set_enabled(enabled);
    }
}

RADIR_MANAGED_CLASS(BehaviourToggleGroup, RadirEngine::MonoBehaviour, kGameNamespace, "BehaviourToggleGroup")
{
    RADIR_FIELD(behaviours);
    RADIR_FIELD(VisibilityChanged).Private();
    RADIR_METHOD(add_VisibilityChanged);
    RADIR_METHOD(remove_VisibilityChanged);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(EnableAll);
    RADIR_METHOD(DisableAll);
}
} // namespace Game
