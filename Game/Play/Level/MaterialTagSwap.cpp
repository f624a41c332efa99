/*
 * Replaces a renderer's shared material and an object's tag at start, keeps the old values, and
 * reports to the scene's SwapRegistry, which can later call Restore.
 */
#include "Game/Play/Level/MaterialTagSwap.h"

#include "Game/GameNames.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void MaterialTagSwap::Start()
{
    if (SceneSetup::Require(surfaceRenderer, this, "surfaceRenderer"))
    {
        previousMaterial = surfaceRenderer->get_sharedMaterial();
        surfaceRenderer->set_sharedMaterial(swapMaterial);
    }
    if (SceneSetup::Require(taggedObject, this, "taggedObject"))
    {
        previousTag = taggedObject->get_tag();
        taggedObject->set_tag(swapTag);
    }
    // Registration must come last: a registry that has already restored its swaps calls Restore
    // from inside Register, and that needs the previous material and tag to be saved.
    SwapRegistry* registry = SwapRegistry::get_Instance();
    if (SceneSetup::IsLive(registry))
        registry->Register(this);
}

void MaterialTagSwap::Restore()
{
    if (restored)
        return;
    restored = true;
    if (hideOnRestore)
    {
        // In this mode the material and tag stay swapped, and no saved value is used.
        if (SceneSetup::IsLive(taggedObject))
            taggedObject->SetActive(false);
        return;
    }
    if (SceneSetup::IsLive(taggedObject))
        taggedObject->set_tag(previousTag);
    if (SceneSetup::IsLive(surfaceRenderer))
        surfaceRenderer->set_sharedMaterial(previousMaterial);
    // The object carrying this component is switched off even when the old look has been put back
    // on the other two.
    get_gameObject()->SetActive(false);
}

RADIR_MANAGED_CLASS(MaterialTagSwap, RadirEngine::MonoBehaviour, kGameNamespace, "MaterialTagSwap")
{
    RADIR_FIELD(taggedObject);
    RADIR_FIELD(surfaceRenderer);
    RADIR_FIELD(swapMaterial);
    RADIR_FIELD(swapTag);
    RADIR_FIELD(hideOnRestore);
    RADIR_FIELD(restored).Private();
    RADIR_FIELD(previousMaterial).Private();
    RADIR_FIELD(previousTag).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Restore);
}
} // namespace Game
