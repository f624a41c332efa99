#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Play/Pickups/Collectible.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// The scene's count of `Collectible`s: how many there are, how many were collected, and whether
// they are hidden (as when their goal is already achieved).
struct CollectibleCounter : LazySingletonBehaviour<CollectibleCounter>
{
    using Handler = RadirEngine::Events::EventAction<>;

    managed::List<Collectible*>* pickups;
    int32_t collectedCount;
    bool hidden;
    Handler* Changed;

    void Construct();
    int32_t Total() const { return pickups != nullptr ? pickups->get_Count() : 0; }
    int32_t CollectedCount() const { return collectedCount; }
    bool AllCollected() const { return collectedCount == Total(); }
    bool IsHidden() const { return hidden; }
    void SetHidden(bool hide);
    void Register(Collectible* pickup);
    void MarkAllCollected() { collectedCount = Total(); }
    void OnCollected();
    void add_Changed(Handler* handler);
    void remove_Changed(Handler* handler);
};
RADIR_MANAGED_TYPE(CollectibleCounter);
} // namespace Game
