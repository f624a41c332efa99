/*
 * Drives a 2D body in the physics step from the swing factor it shares with RunnerSyncedMover.
 * Start records the rest position and angle, and FixedUpdate computes each pose from those two
 * values rather than from the previous pose, so no drift builds up.
 */
#include "Game/Play/Motion/OscillatingPlatform.h"

#include "Game/GameNames.h"
#include "Game/Play/Motion/RunnerSyncedMover.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
void OscillatingPlatform::Construct()
{
    frequency = 1.0f;
    followRunner = true;
}

void OscillatingPlatform::Start()
{
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    if (SceneSetup::Require(body2D, this, "body2D"))
        startAngle = body2D->get_rotation();
    // The runner is looked up only here, so turning followRunner on after Start leaves runnerBody
    // unset and the platform still.
    if (followRunner)
        runnerBody = SceneSetup::RunnerBody(this);
    startPosition = get_transform()->get_localPosition();
}

void OscillatingPlatform::FixedUpdate()
{
    if (!SceneSetup::IsLive(body2D))
        return;
    float distance = RadirEngine::Time::get_timeSinceLevelLoad();
    if (followRunner)
    {
        if (!SceneSetup::IsLive(runnerBody))
            return;
        distance = runnerBody->get_position().x - startPosition.x;
    }
    // One factor drives both position and angle, so they peak together: at distance 0 and phase 0
    // it is 1, which puts the body at start + offset, not at start.
    const float c = RunnerSyncedMover::Swing(distance, frequency, phase);
    body2D->MovePosition(RadirEngine::Vector2 {startPosition.x + c * offset.x, startPosition.y + c * offset.y});
    body2D->MoveRotation(startAngle + c * angleAmplitude);
}

RADIR_MANAGED_CLASS(OscillatingPlatform, RadirEngine::MonoBehaviour, kGameNamespace, "OscillatingPlatform")
{
    RADIR_FIELD(offset);
    RADIR_FIELD(angleAmplitude);
    RADIR_FIELD(frequency);
    RADIR_FIELD(phase);
    RADIR_FIELD(followRunner);
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(runnerBody).Private();
    RADIR_FIELD(startPosition).Private();
    RADIR_FIELD(startAngle).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
}
} // namespace Game
