/*
 * Takes an object from the pool, parents it to this transform and gives it a random roll whose
 * sign flips after each successful spawn.
 */
#include "Game/Play/Effects/RandomTiltSpawner.h"

#include "Game/GameNames.h"
#include "Game/Play/ObjectPoolManager.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
void RandomTiltSpawner::Spawn()
{
    RadirEngine::GameObject* spawned = ObjectPoolManager::Spawn(prefab);
    // A failed spawn returns before the flip, so the next object still gets the side that was due.
    if (spawned == nullptr)
        return;
    RadirEngine::Transform* placed = spawned->get_transform();
    // False keeps the object's local placement, now relative to this parent.
    placed->SetParent(get_transform(), false);
    const float roll
        = tiltNegative ? RadirEngine::Random::Range(-kMaxTilt, 0.0f) : RadirEngine::Random::Range(0.0f, kMaxTilt);
    placed->set_localEulerAngles({0.0f, 0.0f, roll});
    tiltNegative = !tiltNegative;
}

RADIR_MANAGED_CLASS(RandomTiltSpawner, RadirEngine::MonoBehaviour, kGameNamespace, "RandomTiltSpawner")
{
    RADIR_FIELD(prefab);
    RADIR_FIELD(tiltNegative);
    RADIR_METHOD(Spawn);
}
} // namespace Game
