/*
 * Builds one emission module per particle system in Awake, then switches them all through SetAll,
 * which both public calls share.
 */
#include "Game/Play/Decoration/EmissionToggleGroup.h"

#include "Game/GameNames.h"

namespace Game
{
void EmissionToggleGroup::Awake()
{
    // Without a systems array the module array is empty, not null.
    const int64_t count = systems != nullptr ? systems->GetLength() : 0;
    emissions = managed::ArrayOf<RadirEngine::ParticleSystemEmissionModule>::New(count);
    for (int64_t i = 0; i < count; ++i)
        (*emissions)[i] = RadirEngine::ParticleSystemEmissionModule {(*systems)[i]};
    SetAll(false);
}

// A module of a missing system does nothing.
void EmissionToggleGroup::SetAll(bool enabled)
{
    // Null until Awake has run; an earlier call is dropped, and Awake then starts with emission
    // off.
    if (emissions == nullptr)
        return;
    for (RadirEngine::ParticleSystemEmissionModule& emission : *emissions)
        emission.SetEnabled(enabled);
}

RADIR_MANAGED_CLASS(EmissionToggleGroup, RadirEngine::MonoBehaviour, kGameNamespace, "EmissionToggleGroup")
{
    RADIR_FIELD(systems);
    RADIR_FIELD(emissions).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(EnableAll);
    RADIR_METHOD(DisableAll);
}
} // namespace Game
