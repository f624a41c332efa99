/*
 * Emits particles for a short time after the boost event fires. Start fills the shared emit
 * parameters and subscribes; each event starts its own BoostTrailBurst coroutine, which calls
 * EmitOne on the owner at intervals. The bursts keep separate clocks and counters, but all write
 * to the owner's burstParams, which EmitOne refills with position and motion just before it emits.
 */
#include "Game/Play/Character/BoostTrail.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void BoostTrail::Construct()
{
    size = 4.0f;
    lifetime = 0.8f;
    lead = 0.1f;
    duration = 0.2f;
}

void BoostTrail::Start()
{
    // Size, lifetime and colour are set once here, so later changes to size or lifetime do not
    // reach the particles.
    burstParams.set_startSize(size);
    burstParams.set_startLifetime(lifetime);
    burstParams.set_startColor(RadirEngine::Color32::FromColor(RadirEngine::Color::OpaqueWhite()));
    if (SceneSetup::Require(boost, this, "boost"))
        boost->add_BoostFired(HandlerOf<SwitchBoost::Handler>(this, "OnBoostFired", 0));
}

void BoostTrail::OnBoostFired()
{
    auto* burst = managed::New<BoostTrailBurst>();
    burst->owner = this;
    // One wait object serves the whole burst, as get_Current returns it after every step.
    burst->wait = managed::New<RadirEngine::WaitForFixedUpdate>();
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(burst));
}

void BoostTrail::EmitOne()
{
    if (!SceneSetup::IsLive(particles) || !SceneSetup::IsLive(body2D))
        return;
    const Vector2 at = body2D->get_position();
    const Vector2 velocity = body2D->get_velocity();
    // The lead is in seconds: at 5 units a second and 0.1 the particle starts 0.5 units ahead.
    burstParams.set_position(Vector3 {at.x + velocity.x * lead, at.y + velocity.y * lead, 0.0f});
    burstParams.SetMotionVector(RadirEngine::Random::GetOnUnitSphere());
    particles->Emit(burstParams, 1);
}

bool BoostTrailBurst::MoveNext()
{
    if (!SceneSetup::IsLive(owner) || !(elapsed < owner->duration))
        return false;
    if (counter == 0)
        owner->EmitOne();
    // Counts 0, 1, 2 and round again. With a 0.02 s step and a duration of 0.2 this gives
    // particles on steps 1, 4, 7 and 10.
    counter = (counter + 1) % BoostTrail::kStepsPerParticle;
    elapsed += RadirEngine::Time::get_fixedDeltaTime();
    return true;
}

void BoostTrailBurst::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A boost burst cannot be restarted.");
}

RADIR_MANAGED_CLASS(BoostTrail, RadirEngine::MonoBehaviour, kGameNamespace, "BoostTrail")
{
    RADIR_FIELD(particles);
    RADIR_FIELD(boost);
    RADIR_FIELD(body2D);
    RADIR_FIELD(size);
    RADIR_FIELD(lifetime);
    RADIR_FIELD(lead);
    RADIR_FIELD(duration);
    RADIR_FIELD(burstParams).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnBoostFired).Private();
}

RADIR_MANAGED_CLASS(BoostTrailBurst, managed::Object, kGameNamespace, "BoostTrailBurst")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(counter).Private();
    RADIR_FIELD(wait).Private();
}
} // namespace Game
