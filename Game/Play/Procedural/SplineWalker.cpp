/*
 * Advances progress by the frame time, corrects it at the ends according to the mode, then places
 * and optionally turns the object from that one value.
 */
#include "Game/Play/Procedural/SplineWalker.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
void SplineWalker::Update()
{
    BezierSpline* path = SceneSetup::Present(spline);
    // A share of the whole path: 0.02 s of a 4 s duration is 0.005.
    const float step = RadirEngine::Time::get_deltaTime() / duration;
    if (goingForward)
    {
        progress += step;
        if (progress > 1.0f)
        {
            // The overshoot is kept, so no time is lost at the end: 1.03 becomes 0.03 when looping
            // and 0.97 when turning back.
            if (mode == kLoop)
                progress -= 1.0f;
            else if (mode == kBackAndForth)
            {
                progress = 2.0f - progress;
                goingForward = false;
            }
            else
                progress = 1.0f;
        }
    }
    else
    {
        progress -= step;
        if (progress < 0.0f)
        {
            progress = -progress;
            goingForward = true;
        }
    }
    // The spline answers in world space: the walker is meant to sit without a moved parent.
    const RadirEngine::Vector3 position = path->GetPoint(progress);
    RadirEngine::Transform* own = get_transform();
    own->set_localPosition(position);
    // LookAt turns from the object's current position, so the move must come first.
    if (lookForward)
        own->LookAt(RadirEngine::Vector3::op_Addition(position, path->GetDirection(progress)));
}

RADIR_MANAGED_CLASS(SplineWalker, RadirEngine::MonoBehaviour, kGameNamespace, "SplineWalker")
{
    RADIR_FIELD(spline);
    RADIR_FIELD(duration);
    RADIR_FIELD(lookForward);
    RADIR_FIELD(mode);
    RADIR_FIELD(progress);
    RADIR_FIELD(goingForward);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Update).Private();
}
} // namespace Game
