/*
 * Emits one particle at the runner's body when the colour mode changes and the change is not
 * flagged as programmatic. Start fills the emit parameters with the fixed look and subscribes to
 * the change event. Each accepted change then adds place and motion to those same parameters and
 * emits.
 */
#include "Game/Play/Impacts/ColourSwitchParticle.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Math/Color32.h"

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void ColourSwitchParticle::Construct()
{
    size = 3.0f;
    lifetime = 0.5f;
    colour = RadirEngine::Color {1.0f, 1.0f, 1.0f, 0.6f};
}

void ColourSwitchParticle::Start()
{
    // Read once here, so later changes to the size, lifetime or colour fields do not reach the
    // particles.
    emitParams.set_startSize(size);
    emitParams.set_startLifetime(lifetime);
    emitParams.set_startColor(RadirEngine::Color32::FromColor(colour));
    if (SceneSetup::Require(colourMode, this, "colourMode"))
        colourMode->add_ModeChanged(HandlerOf<RunnerColourMode::ModeHandler>(this, "OnModeChanged", 2));
}

void ColourSwitchParticle::OnModeChanged(int32_t, bool programmatic)
{
    if (programmatic || !SceneSetup::IsLive(puff) || !SceneSetup::IsLive(body2D))
        return;
    const Vector2 at = body2D->get_position();
    const Vector2 drift = body2D->get_velocity();
    emitParams.set_position(Vector3 {at.x, at.y, 0.0f});
    // A body moving at (10, -5) gives the particle (9, -4.5), so it falls slightly behind the
    // runner.
    emitParams.SetMotionVector(Vector3 {drift.x * kDrift, drift.y * kDrift, 0.0f});
    puff->Emit(emitParams, 1);
}

RADIR_MANAGED_CLASS(ColourSwitchParticle, RadirEngine::MonoBehaviour, kGameNamespace, "ColourSwitchParticle")
{
    RADIR_FIELD(colourMode);
    RADIR_FIELD(puff);
    RADIR_FIELD(body2D);
    RADIR_FIELD(size);
    RADIR_FIELD(lifetime);
    RADIR_FIELD(colour);
    RADIR_FIELD(emitParams).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnModeChanged).Private();
}
} // namespace Game
