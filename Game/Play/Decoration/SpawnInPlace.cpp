/*
 * Instantiates a prefab and lines the copy up with the spawner's transform. SpawnCopy is static,
 * so other components can use it and go on to set up the returned copy.
 */
#include "Game/Play/Decoration/SpawnInPlace.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
RadirEngine::GameObject* SpawnInPlace::SpawnCopy(RadirEngine::Component* spawner, RadirEngine::GameObject* original)
{
    RadirEngine::GameObject* copy = RadirEngine::Object::Instantiate(SceneSetup::Present(original));
    RadirEngine::Transform* place = spawner->get_transform();
    RadirEngine::Transform* placed = copy->get_transform();
    // The parent comes first: the local values below match the spawner's place only under the same
    // parent. The copy becomes a sibling, not a child.
    placed->SetParent(place->get_parent(), false);
    placed->set_localPosition(place->get_localPosition());
    placed->set_localRotation(place->get_localRotation());
    placed->set_localScale(place->get_localScale());
    return copy;
}

RADIR_MANAGED_CLASS(SpawnInPlace, RadirEngine::MonoBehaviour, kGameNamespace, "SpawnInPlace")
{
    RADIR_FIELD(prefab);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
