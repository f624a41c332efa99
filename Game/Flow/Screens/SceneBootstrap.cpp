#include "Game/Flow/Screens/SceneBootstrap.h"

#include "Game/Flow/SceneLoader.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/LevelLayout.h"

namespace Game
{
void SceneBootstrap::Start()
{
    if (!RadirEngine::Object::op_Implicit(LevelLayout::get_Instance()))
        SceneLoader::LoadSceneAdditive(sceneToAdd);
}

RADIR_MANAGED_CLASS(SceneBootstrap, RadirEngine::MonoBehaviour, kGameNamespace, "SceneBootstrap")
{
    RADIR_FIELD(sceneToAdd);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
