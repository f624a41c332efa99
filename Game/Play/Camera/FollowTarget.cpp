/*
 * Copies a target's world position onto this object, once in Start and again each frame, with the
 * offset added and locked axes overridden. Start has to run before Update, since Place reads the
 * two transforms it caches.
 */
#include "Game/Play/Camera/FollowTarget.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void FollowTarget::Start()
{
    targetTransform = SceneSetup::Present(target)->get_transform();
    ownTransform = get_transform();
    Place();
}

void FollowTarget::Update()
{
    Place();
}

void FollowTarget::Place()
{
    RadirEngine::Vector3 at = SceneSetup::Present(targetTransform)->get_position();
    at = RadirEngine::Vector3::op_Addition(at, offset);
    // Locks come after the offset, so a locked axis ignores both: target y 3, offset 1 and
    // fixedPosition.y 0 give 0, not 4.
    if (lockX)
        at.x = fixedPosition.x;
    if (lockY)
        at.y = fixedPosition.y;
    if (lockZ)
        at.z = fixedPosition.z;
    ownTransform->set_position(at);
}

RADIR_MANAGED_CLASS(FollowTarget, RadirEngine::MonoBehaviour, kGameNamespace, "FollowTarget")
{
    RADIR_FIELD(target);
    RADIR_FIELD(offset);
    RADIR_FIELD(fixedPosition);
    RADIR_FIELD(lockX);
    RADIR_FIELD(lockY);
    RADIR_FIELD(lockZ);
    RADIR_FIELD(targetTransform).Private();
    RADIR_FIELD(ownTransform).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
