/*
 * Decides whether a component's game object lies on a layer that a mask accepts, which triggers
 * use to filter what enters them.
 */
#include "Game/Play/Level/LayerRule.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
bool LayerRule::IsObjectInMask(RadirEngine::Component* component, int32_t mask)
{
    // A component that is not live is in no mask, whatever layers the mask holds.
    if (!SceneSetup::IsLive(component))
        return false;
    RadirEngine::GameObject* gameObject = component->get_gameObject();
    return gameObject != nullptr && IsInLayerMask(mask, gameObject->get_layer());
}

RADIR_MANAGED_CLASS(LayerRule, managed::Object, kGameNamespace, "LayerRule")
{
    builder.Sealed();
    RADIR_METHOD(IsInLayerMask);
    RADIR_METHOD(IsObjectInMask).Private();
}
} // namespace Game
