/*
 * Loads the UI scene additively, keeping the open scene, but only if no live LevelReferences
 * exists, since otherwise a second UI would be added.
 */
#include "Game/Flow/Screens/FixedSceneBootstrap.h"

#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/GameNames.h"

namespace Game
{
void FixedSceneBootstrap::Start()
{
    if (!RadirEngine::Object::op_Implicit(LevelReferences::get_Instance()))
        SceneLoader::LoadSceneAdditive(managed::String::NewFromUTF8(kSceneName));
}

RADIR_MANAGED_CLASS(FixedSceneBootstrap, RadirEngine::MonoBehaviour, kGameNamespace, "FixedSceneBootstrap")
{
    RADIR_METHOD(Start).Private();
}
} // namespace Game
