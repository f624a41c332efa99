/*
 * Sets an object's world height from a sine of the time since the level loaded, about the height
 * read in Start.
 */
#include "Game/Play/Effects/SineBob.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"

#include <cmath>

namespace Game
{
void SineBob::Start()
{
    cachedTransform = get_transform();
    startPosition = cachedTransform->get_position();
}

void SineBob::Update()
{
    RadirEngine::Vector3 position = cachedTransform->get_position();
    // One full bob takes 2 * pi / 2, about 3.14 seconds, and reaches 0.4 units each way. Only y is
    // replaced, so other code may move x and z.
    position.y = startPosition.y + std::sin(RadirEngine::Time::get_timeSinceLevelLoad() * kRate) * kHeight;
    cachedTransform->set_position(position);
}

RADIR_MANAGED_CLASS(SineBob, RadirEngine::MonoBehaviour, kGameNamespace, "SineBob")
{
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(startPosition).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
