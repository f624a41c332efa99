/*
 * Switches a body's simulation on and then off as the runner passes two x positions around this
 * object's start. Awake turns the simulation off, Start fixes the reference x, and Update makes
 * each switch and then disables itself.
 */
#include "Game/Play/Motion/PhysicsActivationRange.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void PhysicsActivationRange::Construct()
{
    activateAhead = 5.0f;
    deactivateBehind = 5.0f;
}

void PhysicsActivationRange::Awake()
{
    if (SceneSetup::Require(body, this, "body"))
        body->set_simulated(false);
}

void PhysicsActivationRange::Start()
{
    startX = get_transform()->get_position().x;
    runnerBody = SceneSetup::RunnerBody(this);
}

// A runner already past the end activates the body in one frame and ends it in the next.
void PhysicsActivationRange::Update()
{
    if (!SceneSetup::IsLive(runnerBody) || !SceneSetup::IsLive(body))
        return;
    const float x = runnerBody->get_position().x;
    // With startX 100 and both distances at 5, the body wakes when the runner reaches 95 and stops
    // at 105. Since activated stays true after the stop, enabling the component again does not
    // wake the body a second time.
    if (x >= startX + deactivateBehind && activated)
    {
        body->set_simulated(false);
        set_enabled(false);
    }
    else if (x >= startX - activateAhead && !activated)
    {
        body->set_simulated(true);
        activated = true;
    }
}

RADIR_MANAGED_CLASS(PhysicsActivationRange, RadirEngine::MonoBehaviour, kGameNamespace, "PhysicsActivationRange")
{
    RADIR_FIELD(body);
    RADIR_FIELD(activateAhead);
    RADIR_FIELD(deactivateBehind);
    RADIR_FIELD(activated).Private();
    RADIR_FIELD(startX).Private();
    RADIR_FIELD(runnerBody).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
