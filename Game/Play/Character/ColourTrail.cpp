/*
 * Each fixed step picks a trail state from contact, jump and colour mode, tints the matching emit
 * parameters by speed and drops particles along the segment the body covered since the previous
 * step. ChooseState also re-arms the accumulator of each idle kind, and EmitAlong then uses up the
 * active one, so the choice has to come first. Start reads the mode colours and fills the emit
 * values that stay fixed, while lastPosition links one step to the next.
 */
#include "Game/Play/Character/ColourTrail.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
using RadirEngine::Color;
using RadirEngine::Color32;
using RadirEngine::Random;
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void ColourTrail::Construct()
{
    groundInterval = 0.01f;
    airInterval = 0.008f;
    speedOffset = -1.0f;
    speedScale = 1.0f;
    fastColour = Color::OpaqueWhite();
}

void ColourTrail::Start()
{
    // The colours are copied once, so a later change to either material does not reach the trail.
    if (SceneSetup::Require(mode2Material, this, "mode2Material"))
        mode2Colour = mode2Material->GetColorProperty();
    if (SceneSetup::Require(mode1Material, this, "mode1Material"))
        mode1Colour = mode1Material->GetColorProperty();
    for (RadirEngine::ParticleSystemEmitParams* params : {&airParams, &groundParams})
    {
        params->SetAxisVector(Vector3 {0.0f, 0.0f, -1.0f});
        params->set_startColor(Color32::FromColor(Color::OpaqueWhite()));
    }
    // EmitAlong sets a lifetime only for ground particles, so the air lifetime is fixed here.
    airParams.set_startLifetime(kAirLifetime);
    SceneSetup::Require(contacts, this, "contacts");
    SceneSetup::Require(jumps, this, "jumps");
    SceneSetup::Require(colourMode, this, "colourMode");
    // The first step interpolates from this point, so the trail starts at the body and not at the
    // field's default.
    if (SceneSetup::Require(body2D, this, "body2D"))
        lastPosition = body2D->get_position();
}

int32_t ColourTrail::ChooseState(float dt)
{
    const bool mode2 = SceneSetup::IsLive(colourMode) && colourMode->Mode() == 2;
    const bool touching = SceneSetup::IsLive(contacts) && contacts->HasContact();
    // Being in the air without a jump gives kNone, and so does touching a surface of 45 degrees or
    // steeper, even during a jump.
    if (SceneSetup::IsLive(jumps) && jumps->IsJumping() && !touching)
    {
        // An accumulator equal to dt makes the first step of the next ground phase emit nothing
        // and carry over 0, so its spacing starts afresh.
        groundAccumulator = dt;
        return mode2 ? kAirMode2 : kAirMode1;
    }
    if (touching && Vector2::AngleBetween(contacts->LastNormal(), Vector2::UpVector()) < kGroundDegrees)
    {
        airAccumulator = dt;
        return mode2 ? kGroundMode2 : kGroundMode1;
    }
    groundAccumulator = dt;
    airAccumulator = dt;
    return kNone;
}

void ColourTrail::FixedUpdate()
{
    if (!SceneSetup::IsLive(body2D))
        return;
    const float dt = RadirEngine::Time::get_fixedDeltaTime();
    const Vector2 p = body2D->get_position();
    const Vector2 v = body2D->get_velocity();
    Vector3 offset {0.0f, 0.0f, 0.0f};
    if (SceneSetup::IsLive(emitPoint))
    {
        const Vector3 at = emitPoint->get_position();
        // The body has only a 2D position, so x and y are relative to it while z is the emit
        // point's own world depth.
        offset = Vector3 {at.x - p.x, at.y - p.y, at.z};
    }
    trailState = ChooseState(dt);
    if (trailState != kNone)
    {
        // This relies on both ground states coming after the air states in the enum.
        const bool ground = trailState >= kGroundMode1;
        const Color base = trailState == kAirMode2 || trailState == kGroundMode2 ? mode2Colour : mode1Colour;
        // With the default offset -1 and scale 1, speeds up to 1 keep the mode colour, 1.5 is half
        // way and 2 or more is fully fastColour.
        const float fade = RadirEngine::Mathf::ClampUnit((Vector2 {v}.Length() + speedOffset) * speedScale);
        (ground ? groundParams : airParams)
            .set_startColor(Color32::FromColor(Color::Interpolate(base, fastColour, fade)));
        if (!ground)
            airAccumulator = EmitAlong(airAccumulator, airInterval, dt, false, p, v, offset);
        else if (v.x > kMinGroundSpeed)
            groundAccumulator = EmitAlong(groundAccumulator, groundInterval, dt, true, p, v, offset);
    }
    // Stored even when nothing was emitted, so a trail that resumes does not stretch back over the
    // gap.
    lastPosition = p;
}

float ColourTrail::EmitAlong(
    float accumulator, float interval, float dt, bool ground, Vector2 p, Vector2 v, Vector3 offset)
{
    RadirEngine::ParticleSystem* emitter = ground ? groundEmitter : airEmitter;
    RadirEngine::ParticleSystemEmitParams& params = ground ? groundParams : airParams;
    // A spacing of zero or less would never reach the end of the step.
    if (!(interval > 0.0f) || !SceneSetup::IsLive(emitter))
        return accumulator;
    // The accumulator is the time of the next particle within this step. From 0 with interval
    // 0.008 and dt 0.02, particles fall at 0, 0.4 and 0.8 of the way, and 0.024 - 0.02 leaves
    // 0.004 for the next step.
    while (accumulator < dt)
    {
        if (ground)
        {
            // One random factor drives both lifetime and motion, so faster particles also live
            // longer: 0.6 gives 0.42 seconds and 1.0 gives 0.7.
            const float r = Random::Range(0.6f, 1.0f);
            params.set_startLifetime(r * 0.7f);
            params.set_startSize(Random::Range(0.15f, 0.25f));
            params.SetMotionVector(Vector3 {r * v.x * 0.3f, r * 1.1f, 0.0f});
        }
        else
            params.set_startSize(Random::Range(0.3f, 0.4f));
        params.SetRotationDegrees(Random::Range(-90.0f, 90.0f));
        const Vector2 at = Vector2::Interpolate(lastPosition, p, accumulator / dt);
        params.set_position(Vector3 {at.x + offset.x, at.y + offset.y, offset.z});
        emitter->Emit(params, 1);
        accumulator += interval;
    }
    return accumulator > 0.0f ? accumulator - dt : accumulator;
}

RADIR_MANAGED_CLASS(ColourTrail, RadirEngine::MonoBehaviour, kGameNamespace, "ColourTrail")
{
    RADIR_FIELD(airEmitter);
    RADIR_FIELD(groundEmitter);
    RADIR_FIELD(body2D);
    RADIR_FIELD(emitPoint);
    RADIR_FIELD(contacts);
    RADIR_FIELD(jumps);
    RADIR_FIELD(colourMode);
    RADIR_FIELD(groundInterval);
    RADIR_FIELD(airInterval);
    RADIR_FIELD(mode2Material);
    RADIR_FIELD(mode1Material);
    RADIR_FIELD(speedOffset);
    RADIR_FIELD(speedScale);
    RADIR_FIELD(fastColour);
    // From here on the fields are run-time state, filled by Start and the fixed steps.
    RADIR_FIELD(trailState).Private();
    RADIR_FIELD(lastPosition).Private();
    RADIR_FIELD(mode2Colour).Private();
    RADIR_FIELD(mode1Colour).Private();
    RADIR_FIELD(groundAccumulator).Private();
    RADIR_FIELD(airAccumulator).Private();
    RADIR_FIELD(airParams).Private();
    RADIR_FIELD(groundParams).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
}
} // namespace Game
