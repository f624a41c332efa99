/*
 * Emits a single particle at the target whenever the boost reports its end. The particle's size,
 * lifetime and colour are fixed once in Start, and the handler adds only the position before
 * emitting.
 */
#include "Game/Play/Decoration/BoostEndBurst.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Math/Color32.h"

namespace Game
{
void BoostEndBurst::Construct()
{
    startSize = 2.0f;
    startLifetime = 1.0f;
    startColour = {1.0f, 1.0f, 1.0f, 1.0f};
}

void BoostEndBurst::Start()
{
    // Later changes to the three start fields don't reach the bursts, since they are copied here
    // just once.
    emitParams = RadirEngine::ParticleSystemEmitParams {};
    emitParams.set_startSize(startSize);
    emitParams.set_startLifetime(startLifetime);
    emitParams.set_startColor(RadirEngine::Color32::FromColor(startColour));
    // Subscribed last, when the parameters are ready. The handler is named by a string, so
    // renaming the method means changing this too.
    SceneSetup::Present(boost)->add_BoostEnded(HandlerOf<SpeedBoost::Handler>(this, "OnBoostEnded", 0));
}

void BoostEndBurst::OnBoostEnded()
{
    emitParams.set_position(SceneSetup::Present(target)->get_position());
    SceneSetup::Present(particles)->Emit(emitParams, 1);
}

RADIR_MANAGED_CLASS(BoostEndBurst, RadirEngine::MonoBehaviour, kGameNamespace, "BoostEndBurst")
{
    RADIR_FIELD(boost);
    RADIR_FIELD(particles);
    RADIR_FIELD(target);
    RADIR_FIELD(startSize);
    RADIR_FIELD(startLifetime);
    RADIR_FIELD(startColour);
    RADIR_FIELD(emitParams).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnBoostEnded).Private();
}
} // namespace Game
