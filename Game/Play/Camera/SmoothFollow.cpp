/*
 * Moves the object a fraction of the way to its goal each frame. Start caches both transforms and
 * jumps straight to the goal, so there is no opening glide; Update then blends from the current
 * position. Position and SetPosition share the useLocal switch, so reads and writes stay in the
 * same space.
 */
#include "Game/Play/Camera/SmoothFollow.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
using RadirEngine::Vector3;

void SmoothFollow::Construct()
{
    speed = kDefaultSpeed;
}

void SmoothFollow::Start()
{
    targetTransform = SceneSetup::Present(target)->get_transform();
    ownTransform = get_transform();
    SetPosition(Goal());
}

void SmoothFollow::Update()
{
    const Vector3 goal = Goal();
    // At speed 2 and a frame of 0.02 s this covers 4% of the gap, so the step shrinks as the goal
    // nears.
    Vector3 p = Vector3::Interpolate(Position(), goal, RadirEngine::Time::get_deltaTime() * speed);
    // Snapped axes overwrite the blended value, so they show no lag.
    if (snapX)
        p.x = goal.x;
    if (snapY)
        p.y = goal.y;
    if (snapZ)
        p.z = goal.z;
    SetPosition(p);
}

Vector3 SmoothFollow::Goal()
{
    return Vector3::op_Addition(SceneSetup::Present(targetTransform)->get_position(), offset);
}

Vector3 SmoothFollow::Position()
{
    return useLocal ? ownTransform->get_localPosition() : ownTransform->get_position();
}

void SmoothFollow::SetPosition(Vector3 position)
{
    if (useLocal)
        ownTransform->set_localPosition(position);
    else
        ownTransform->set_position(position);
}

RADIR_MANAGED_CLASS(SmoothFollow, RadirEngine::MonoBehaviour, kGameNamespace, "SmoothFollow")
{
    RADIR_FIELD(target);
    RADIR_FIELD(speed);
    RADIR_FIELD(offset);
    RADIR_FIELD(snapX);
    RADIR_FIELD(snapY);
    RADIR_FIELD(snapZ);
    RADIR_FIELD(useLocal);
    RADIR_FIELD(targetTransform).Private();
    RADIR_FIELD(ownTransform).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
