/*
 * Describes PickupEffects to the scripting runtime; its methods are defined inline in the header.
 */
#include "Game/Play/Pickups/PickupEffects.h"

#include "Game/GameNames.h"

namespace Game
{
RADIR_MANAGED_CLASS(PickupEffects, LazySingletonBehaviour<PickupEffects>, kGameNamespace, "PickupEffects")
{
    RADIR_FIELD(pickupParticles);
    RADIR_METHOD(Particles);
    RADIR_METHOD(Prepare);
}
} // namespace Game
