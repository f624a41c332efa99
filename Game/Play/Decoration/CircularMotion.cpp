/*
 * Moves its object round a circle centred on the position recorded in Start. Each frame computes
 * the place afresh from that centre, so no error builds up.
 */
#include "Game/Play/Decoration/CircularMotion.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

#include <cmath>

namespace Game
{
void CircularMotion::Start()
{
    startPosition = get_transform()->get_position();
}

void CircularMotion::Update()
{
    // Radians, so a frequency of 2 makes one turn in about 3.14 seconds.
    const float angle = RadirEngine::Time::get_timeSinceLevelLoad() * frequency;
    get_transform()->set_position(
        RadirEngine::Vector3::op_Addition(startPosition, {std::sin(angle) * radius, 0.0f, std::cos(angle) * radius}));
}

RADIR_MANAGED_CLASS(CircularMotion, RadirEngine::MonoBehaviour, kGameNamespace, "CircularMotion")
{
    RADIR_FIELD(radius);
    RADIR_FIELD(frequency);
    RADIR_FIELD(startPosition).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
