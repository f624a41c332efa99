/*
 * Start fills two sets of emit parameters and subscribes to the jump event; each jump then only
 * writes a position and emits one particle. Later changes to the size, lifetime or colour fields
 * therefore have no effect.
 */
#include "Game/Play/Character/JumpDust.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
using RadirEngine::Color32;

void JumpDust::Construct()
{
    groundSize = 1.0f;
    airSize = 1.0f;
    lifetime = 1.0f;
    colour = RadirEngine::Color::OpaqueWhite();
}

void JumpDust::Start()
{
    groundParams.set_startSize(groundSize);
    airParams.set_startSize(airSize);
    for (RadirEngine::ParticleSystemEmitParams* params : {&groundParams, &airParams})
    {
        params->set_startLifetime(lifetime);
        params->set_startColor(Color32::FromColor(colour));
    }
    SceneSetup::Require(position, this, "position");
    // The name and parameter count must match OnJumped as registered below.
    if (SceneSetup::Require(jumps, this, "jumps"))
        jumps->add_Jumped(HandlerOf<JumpController::IndexHandler>(this, "OnJumped", 1));
}

// The count still holds the jumps made before this one when the event is raised.
void JumpDust::OnJumped(int32_t)
{
    // A count of 0 selects the ground system and 1 or more the air system. Without a live jump
    // controller the ground system is used.
    const bool ground = !SceneSetup::IsLive(jumps) || jumps->JumpCount() == 0;
    RadirEngine::ParticleSystem* system = ground ? groundSystem : airSystem;
    RadirEngine::ParticleSystemEmitParams& params = ground ? groundParams : airParams;
    // Checked at each jump, so a system left unset silences only its own kind of jump.
    if (!SceneSetup::IsLive(system) || !SceneSetup::IsLive(position))
        return;
    params.set_position(position->get_position());
    system->Emit(params, 1);
}

RADIR_MANAGED_CLASS(JumpDust, RadirEngine::MonoBehaviour, kGameNamespace, "JumpDust")
{
    RADIR_FIELD(groundSystem);
    RADIR_FIELD(airSystem);
    RADIR_FIELD(jumps);
    RADIR_FIELD(position);
    RADIR_FIELD(groundSize);
    RADIR_FIELD(airSize);
    RADIR_FIELD(lifetime);
    RADIR_FIELD(colour);
    RADIR_FIELD(groundParams).Private();
    RADIR_FIELD(airParams).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnJumped).Private();
}
} // namespace Game
