/*
 * Builds the level's particle systems and hands them to the scripts that use them.
 * BuildSampleBurstSystem is the common path: it turns a look into one object with a system and a
 * renderer, and the death, pickup and trail builders differ mainly in the look and material they
 * pass. Both of those builders create all their systems first and link them only when every one
 * exists, so a failure leaves no script half linked.
 */
#include "Tools/SampleDataBuilder/SampleLevelEffects.h"

#include "Game/Play/Character/ColourTrail.h"
#include "Game/Play/Pickups/PickupEffects.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleRunnerLook.h"

namespace
{
// Behind the level's objects and scenery (-2 and up), over the sky: a ring as wide as the screen
// hides none of the level.
constexpr int16_t kPickupRingOrder = -3;

// From `from` to `to` over the particle's life, fast at first and settling at the end.
AnimationCurve SizeCurve(float from, float to)
{
    // The starting slope is twice the average rate of change. From 0.25 to 1 the difference is
    // 0.75, so the curve sets off at 1.5 per lifetime.
    AnimationCurve curve;
    Keyframe first(0.0f, from);
    first.inSlope = first.outSlope = 2.0f * (to - from);
    curve.AddKey(first);
    curve.AddKey(Keyframe(1.0f, to));
    return curve;
}

// The tint throughout, its alpha falling from whole to none.
Gradient FadeOut(ColorRGBA32 tint)
{
    // Key times are 16-bit fractions of the lifetime, 0 for birth and 65535 for death. Both colour
    // keys hold the same red, green and blue, so only the alpha changes; the alpha of `tint`
    // itself is ignored.
    Gradient gradient;
    gradient.m_NumColorKeys = 2;
    gradient.m_NumAlphaKeys = 2;
    gradient.m_Keys[0] = ColorRGBA32(tint.r, tint.g, tint.b, 255);
    gradient.m_Keys[1] = ColorRGBA32(tint.r, tint.g, tint.b, 0);
    gradient.m_ColorTimes[0] = gradient.m_AlphaTimes[0] = 0;
    gradient.m_ColorTimes[1] = gradient.m_AlphaTimes[1] = 65535;
    return gradient;
}
} // namespace

ParticleSystem* BuildSampleBurstSystem(LevelSceneWriter& writer, Radir::Material& particle, const SampleBurstLook& look)
{
    // The object is placed at the origin. Null is returned when the object or either of its two
    // components cannot be made.
    Radir::GameObject* gameObject = writer.Object(look.name, 0.0f, 0.0f);
    if (gameObject == nullptr)
        return nullptr;
    writer.Activate(gameObject);
    ParticleSystem* system = writer.Native<ParticleSystem>(*gameObject);
    ParticleSystemRenderer* renderer = writer.Native<ParticleSystemRenderer>(*gameObject);
    if (system == nullptr || renderer == nullptr)
        return nullptr;
    // Particles are simulated in world space, so those already released stay behind when the
    // system's object moves.
    system->GetParameters().moveWithTransform = false;
    // With a rate of zero the system releases nothing over time by itself; its particles have to
    // be emitted from outside.
    system->GetEmissionModule().rate.scalar = 0.0f;
    InitialModule& initial = system->GetInitialModule();
    initial.startSize.scalar = look.size;
    initial.startLifetime.scalar = look.lifetime;
    initial.startSpeed.scalar = look.speed;
    initial.startColor.maxColor = look.colour;
    initial.gravityModifier = look.gravity;
    system->GetShapeModule().radius = 0.1f;
    // A look that keeps its size, from 1 to 1, leaves the size module untouched. Otherwise the
    // curve multiplies the start size, and the scalar of 1 keeps the curve's own values.
    if (look.sizeFrom != 1.0f || look.sizeTo != 1.0f)
    {
        SizeModule& size = system->GetSizeModule();
        size.SetEnabled(true);
        size.curve.minMaxState = kMinMaxCurveCurve;
        size.curve.scalar = 1.0f;
        size.curve.maxCurve = SizeCurve(look.sizeFrom, look.sizeTo);
    }
    if (look.fade)
    {
        ColorModule& colour = system->GetColorModule();
        colour.SetEnabled(true);
        colour.gradient.minMaxState = kMinMaxGradientOneGradient;
        colour.gradient.maxGradient = FadeOut(look.tint);
    }
    // The limit is a fraction of the viewport, so a value of 4 admits particles wider than the
    // screen.
    renderer->GetParameters().m_MaxParticleSize = look.maxScreenSize;
    // The material slot must exist before index 0 is assigned.
    renderer->SetMaterialCount(1);
    renderer->SetMaterialInstanceID(particle.GetInstanceID(), 0);
    renderer->SetSortingOrder(look.order);
    return system;
}

Radir::Material* CreateSampleParticleMaterial(LevelSceneWriter& writer, Texture2D& texture, const char* name)
{
    Radir::Material* material = CreateSampleSpriteMaterial(writer, name, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    if (material == nullptr)
        return nullptr;
    // Init fills in the id that belongs to the property name; -1 is only the value before that.
    // The base material is white, so it adds no tint of its own to the texture.
    int32_t textureID = -1;
    FastPropertyName::Init(textureID, "_MainTex");
    material->SetTexture(textureID, &texture);
    return material;
}

Radir::Material* CreateSampleParticleMaterial(LevelSceneWriter& writer, Sprite& circle)
{
    // Uses the texture the sprite draws from; a sprite without one gives null, not an untextured
    // material.
    Texture2D* disc = circle.GetRenderData().texture;
    return disc != nullptr ? CreateSampleParticleMaterial(writer, *disc) : nullptr;
}

bool BuildSampleLevelEffects(
    LevelSceneWriter& writer, Radir::Material& particle, Radir::Material& ring, Game::DeathBurst& deathBurst)
{
    // Both death effects share the particle material through this helper, while the pickup system
    // is built directly because it takes the ring material.
    const auto burst = [&](const SampleBurstLook& look) { return BuildSampleBurstSystem(writer, particle, look); };
    ParticleSystem* splash = burst({"Death splash", ColorRGBA32(255, 240, 220, 255), 3.0f, 0.25f, 0.6f});
    ParticleSystem* directional = burst({"Death burst", ColorRGBA32(255, 120, 60, 255), 5.0f, 0.2f, 0.5f});
    // Each pickup gives its particle its own start size, colour and lifetime; the ring stays
    // where the pickup was. The largest (a boost's) are wider than the screen: not capped.
    ParticleSystem* pickups = BuildSampleBurstSystem(writer, ring,
        {"Pickup particles", ColorRGBA32(255, 255, 255, 150), 0.0f, 2.0f, 1.0f, 0.0f, kPickupRingOrder, 0.25f, 1.0f,
            true, 4.0f});
    Radir::GameObject* effectsObject = writer.Object("Pickup effects", 0.0f, 0.0f);
    writer.Activate(effectsObject);
    auto* effects = writer.Script<Game::PickupEffects>(effectsObject);
    // One check covers all four parts, so `deathBurst` is left unchanged when any of them is
    // missing.
    if (splash == nullptr || directional == nullptr || pickups == nullptr || effects == nullptr)
        return false;
    deathBurst.splash = Wrapper<RadirEngine::ParticleSystem>(splash);
    deathBurst.directionalBurst = Wrapper<RadirEngine::ParticleSystem>(directional);
    effects->pickupParticles = Wrapper<RadirEngine::ParticleSystem>(pickups);
    return true;
}

bool BuildSampleColourTrail(
    LevelSceneWriter& writer, Radir::Material& particle, Radir::GameObject& runner, const SampleTrailParts& parts)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    // Both emitters have a start speed of zero, so their particles stay where they are released.
    // Their sorting order of 1 draws them over order 0 in the same layer.
    ParticleSystem* ground
        = BuildSampleBurstSystem(writer, particle, {"Ground trail", white, 0.0f, 0.2f, 0.7f, 0.0f, 1});
    ParticleSystem* air = BuildSampleBurstSystem(writer, particle, {"Air trail", white, 0.0f, 0.35f, 0.6f, 0.0f, 1});
    // The script goes on the runner, while the emitters are objects of their own. It is added only
    // when both emitters exist, so one null test covers all three.
    auto* trail = ground != nullptr && air != nullptr ? writer.Script<Game::ColourTrail>(&runner) : nullptr;
    if (trail == nullptr)
        return false;
    trail->groundEmitter = Wrapper<RadirEngine::ParticleSystem>(ground);
    trail->airEmitter = Wrapper<RadirEngine::ParticleSystem>(air);
    trail->body2D = Wrapper<RadirEngine::Rigidbody2D>(parts.body);
    trail->emitPoint = Wrapper<RadirEngine::Transform>(parts.emitPoint);
    // These three are passed on as they stand in `parts`, while the engine objects around them go
    // through Wrapper.
    trail->contacts = parts.contacts;
    trail->jumps = parts.jumps;
    trail->colourMode = parts.colourMode;
    trail->mode1Material = Wrapper<RadirEngine::Material>(parts.mode1);
    trail->mode2Material = Wrapper<RadirEngine::Material>(parts.mode2);
    // The mode's colour at the running speed (about 7), lighter only when faster.
    trail->speedOffset = -7.0f;
    trail->speedScale = 0.1f;
    return true;
}
