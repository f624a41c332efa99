/*
 * Places a 2D body in each physics step from the runner's x distance alone, so a runner that
 * stands still holds the body still too. Swing is static and keeps no state, which lets other
 * movers reuse it.
 */
#include "Game/Play/Motion/RunnerSyncedMover.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

#include <cmath>

namespace Game
{
namespace
{
constexpr float kPi = 3.1415927f;
} // namespace

void RunnerSyncedMover::Construct()
{
    frequency = 1.0f;
}

// A full cycle takes 1 / frequency units of distance. With frequency 0.1 and phase 0 the factor is
// 1 at distance 0, -1 at 5 and 1 again at 10; a phase of 1 flips the sign and 0.5 starts at the
// midpoint.
float RunnerSyncedMover::Swing(float distance, float frequency, float phase)
{
    return std::cos(distance * kPi * 2.0f * frequency + phase * kPi);
}

void RunnerSyncedMover::Start()
{
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    SceneSetup::Require(body2D, this, "body2D");
    runnerBody = SceneSetup::RunnerBody(this);
    startPosition = get_transform()->get_localPosition();
}

void RunnerSyncedMover::FixedUpdate()
{
    if (!SceneSetup::IsLive(body2D) || !SceneSetup::IsLive(runnerBody))
        return;
    const float c = Swing(runnerBody->get_position().x - startPosition.x, frequency, phase);
    body2D->MovePosition(RadirEngine::Vector2 {startPosition.x + c * offset.x, startPosition.y + c * offset.y});
}

RADIR_MANAGED_CLASS(RunnerSyncedMover, RadirEngine::MonoBehaviour, kGameNamespace, "RunnerSyncedMover")
{
    RADIR_FIELD(offset);
    RADIR_FIELD(frequency);
    RADIR_FIELD(phase);
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(runnerBody).Private();
    RADIR_FIELD(startPosition).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(Swing);
}
} // namespace Game
