/*
 * Sets an object's local Euler angles each frame from its starting angles and the level time.
 * Start leaves the component disabled until a visibility callback enables it.
 */
#include "Game/Play/Motion/VisibleRotator.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
using RadirEngine::Vector3;

void VisibleRotator::Construct()
{
    axis = Vector3::UpVector();
    speed = 1.0f;
}

void VisibleRotator::Start()
{
    cachedTransform = get_transform();
    startAngles = cachedTransform->get_localEulerAngles();
    set_enabled(false);
}

void VisibleRotator::Update()
{
    // The turn comes from total level time, not from a running sum, so an object that comes back
    // into view has the angle it would have had without the pause. With a unit axis and speed 90
    // it stands at 180 degrees after 2 seconds.
    const float turn = speed * RadirEngine::Time::get_timeSinceLevelLoad();
    cachedTransform->set_localEulerAngles(Vector3::op_Addition(startAngles, Vector3::op_Multiply(axis, turn)));
}

RADIR_MANAGED_CLASS(VisibleRotator, RadirEngine::MonoBehaviour, kGameNamespace, "VisibleRotator")
{
    RADIR_FIELD(axis);
    RADIR_FIELD(speed);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(startAngles).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnBecameVisible).Private();
    RADIR_METHOD(OnBecameInvisible).Private();
}
} // namespace Game
