/*
 * Sets the object's local scale to fixed values, so repeated calls do not build up and a scale set
 * elsewhere is overwritten, not restored.
 */
#include "Game/Play/Effects/ScaleToggle.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
void ScaleToggle::Enlarge()
{
    get_transform()->set_localScale({kLarge, kLarge, 1.0f});
}

void ScaleToggle::Restore()
{
    get_transform()->set_localScale(RadirEngine::Vector3::OneVector());
}

RADIR_MANAGED_CLASS(ScaleToggle, RadirEngine::MonoBehaviour, kGameNamespace, "ScaleToggle")
{
    RADIR_METHOD(Enlarge);
    RADIR_METHOD(Restore);
}
} // namespace Game
