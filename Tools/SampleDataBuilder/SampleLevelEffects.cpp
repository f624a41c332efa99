#include "Tools/SampleDataBuilder/SampleLevelEffects.h"

#include "Game/Play/Character/ColourTrail.h"
#include "Game/Play/Pickups/PickupEffects.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleRunnerLook.h"

ParticleSystem* BuildSampleBurstSystem(LevelSceneWriter& writer, Radir::Material& particle, const SampleBurstLook& look)
{
    Radir::GameObject* gameObject = writer.Object(look.name, 0.0f, 0.0f);
    if (gameObject == nullptr)
        return nullptr;
    writer.Activate(gameObject);
    ParticleSystem* system = writer.Native<ParticleSystem>(*gameObject);
    ParticleSystemRenderer* renderer = writer.Native<ParticleSystemRenderer>(*gameObject);
    if (system == nullptr || renderer == nullptr)
        return nullptr;
    system->GetParameters().moveWithTransform = false;
    system->GetEmissionModule().rate.scalar = 0.0f;
    InitialModule& initial = system->GetInitialModule();
    initial.startSize.scalar = look.size;
    initial.startLifetime.scalar = look.lifetime;
    initial.startSpeed.scalar = look.speed;
    initial.startColor.maxColor = look.colour;
    initial.gravityModifier = look.gravity;
    system->GetShapeModule().radius = 0.1f;
    renderer->SetMaterialCount(1);
    renderer->SetMaterialInstanceID(particle.GetInstanceID(), 0);
    renderer->SetSortingOrder(look.order);
    return system;
}

Radir::Material* CreateSampleParticleMaterial(LevelSceneWriter& writer, Sprite& circle)
{
    Radir::Material* material = CreateSampleSpriteMaterial(writer, "Particle", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    Texture2D* texture = circle.GetRenderData().texture;
    if (material == nullptr || texture == nullptr)
        return nullptr;
    int32_t textureID = -1;
    FastPropertyName::Init(textureID, "_MainTex");
    material->SetTexture(textureID, texture);
    return material;
}

bool BuildSampleLevelEffects(LevelSceneWriter& writer, Radir::Material& particle, Game::DeathBurst& deathBurst)
{
    const auto burst = [&](const SampleBurstLook& look) { return BuildSampleBurstSystem(writer, particle, look); };
    ParticleSystem* splash = burst({"Death splash", ColorRGBA32(255, 240, 220, 255), 3.0f, 0.25f, 0.6f});
    ParticleSystem* directional = burst({"Death burst", ColorRGBA32(255, 120, 60, 255), 5.0f, 0.2f, 0.5f});
    ParticleSystem* pickups = burst({"Pickup particles", ColorRGBA32(255, 220, 40, 255), 2.0f, 0.3f, 0.8f});
    Radir::GameObject* effectsObject = writer.Object("Pickup effects", 0.0f, 0.0f);
    writer.Activate(effectsObject);
    auto* effects = writer.Script<Game::PickupEffects>(effectsObject);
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
    ParticleSystem* ground
        = BuildSampleBurstSystem(writer, particle, {"Ground trail", white, 0.0f, 0.2f, 0.7f, 0.0f, 1});
    ParticleSystem* air = BuildSampleBurstSystem(writer, particle, {"Air trail", white, 0.0f, 0.35f, 0.6f, 0.0f, 1});
    auto* trail = ground != nullptr && air != nullptr ? writer.Script<Game::ColourTrail>(&runner) : nullptr;
    if (trail == nullptr)
        return false;
    trail->groundEmitter = Wrapper<RadirEngine::ParticleSystem>(ground);
    trail->airEmitter = Wrapper<RadirEngine::ParticleSystem>(air);
    trail->body2D = Wrapper<RadirEngine::Rigidbody2D>(parts.body);
    trail->emitPoint = Wrapper<RadirEngine::Transform>(parts.emitPoint);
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
