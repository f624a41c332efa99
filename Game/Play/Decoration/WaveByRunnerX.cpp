/*
 * Moves an object along its amplitude vector by a cosine of the runner's x. Start caches both
 * transforms and the resting local position, and Update rebuilds the position from that resting
 * place each frame, so offsets never add up.
 */
#include "Game/Play/Decoration/WaveByRunnerX.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cmath>
#include <numbers>

namespace Game
{
void WaveByRunnerX::Start()
{
    cachedTransform = get_transform();
    RadirEngine::Rigidbody2D* body = SceneSetup::RunnerBody(this);
    runner = body != nullptr ? body->get_transform() : nullptr;
    basePosition = cachedTransform->get_localPosition();
}

// Without the runner (logged when it starts) the object stays where it is.
void WaveByRunnerX::Update()
{
    if (!SceneSetup::IsLive(runner))
        return;
    const float pi = std::numbers::pi_v<float>;
    // With frequency 1 and phase 0, a runner level with the base x gives cos(0) = 1, the full
    // amplitude; half a unit further gives cos(pi) = -1, the opposite end.
    const float wave = std::cos((runner->get_position().x - basePosition.x) * 2.0f * pi * frequency + phase * pi);
    cachedTransform->set_localPosition(
        RadirEngine::Vector3::op_Addition(basePosition, RadirEngine::Vector3::op_Multiply(amplitude, wave)));
}

RADIR_MANAGED_CLASS(WaveByRunnerX, RadirEngine::MonoBehaviour, kGameNamespace, "WaveByRunnerX")
{
    RADIR_FIELD(amplitude);
    RADIR_FIELD(frequency);
    RADIR_FIELD(phase);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(runner).Private();
    RADIR_FIELD(basePosition).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
