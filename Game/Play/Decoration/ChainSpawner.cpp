/*
 * Copies the chain prefab to the spawner's own place through SpawnInPlace, then attaches the
 * copy's chain to its target and visibility source.
 */
#include "Game/Play/Decoration/ChainSpawner.h"

#include "Game/GameNames.h"
#include "Game/Play/Decoration/SpawnInPlace.h"
#include "Game/Play/Motion/HangingChain.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ChainSpawner::Start()
{
    RadirEngine::GameObject* copy = SpawnInPlace::SpawnCopy(this, prefab);
    // The HangingChain is looked up on the copy's root object.
    SceneSetup::Present(copy->GetComponent<HangingChain>())->Attach(target, visibilitySource);
}

RADIR_MANAGED_CLASS(ChainSpawner, RadirEngine::MonoBehaviour, kGameNamespace, "ChainSpawner")
{
    RADIR_FIELD(prefab);
    RADIR_FIELD(target);
    RADIR_FIELD(visibilitySource);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
