/*
 * At each jump event, moves the particle system on its own object to the position transform and
 * emits one particle there.
 */
#include "Game/Play/Character/JumpPuff.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void JumpPuff::Start()
{
    puff = GetComponent<RadirEngine::ParticleSystem>();
    SceneSetup::Require(position, this, "position");
    if (SceneSetup::Require(jumps, this, "jumps"))
        jumps->add_Jumped(HandlerOf<JumpController::IndexHandler>(this, "OnJumped", 1));
}

void JumpPuff::OnJumped(int32_t)
{
    if (!SceneSetup::IsLive(puff) || !SceneSetup::IsLive(position))
        return;
    // Emit(1) takes no position, so the system has to be moved first. Its transform is this
    // object's own, so the whole object moves along.
    puff->get_transform()->set_position(position->get_position());
    puff->Emit(1);
}

RADIR_MANAGED_CLASS(JumpPuff, RadirEngine::MonoBehaviour, kGameNamespace, "JumpPuff")
{
    RADIR_FIELD(jumps);
    RADIR_FIELD(position);
    RADIR_FIELD(puff).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnJumped).Private();
}
} // namespace Game
