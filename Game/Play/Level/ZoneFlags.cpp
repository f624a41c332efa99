/*
 * Registers the component whose flags ZoneFlagSensor reads from a zone collider.
 */
#include "Game/Play/Level/ZoneFlags.h"

#include "Game/GameNames.h"

namespace Game
{
RADIR_MANAGED_CLASS(ZoneFlags, RadirEngine::MonoBehaviour, kGameNamespace, "ZoneFlags")
{
    RADIR_FIELD(flags);
}
} // namespace Game
