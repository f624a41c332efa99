#include "Tools/SampleDataBuilder/SampleLevelEffects.h"

#include "Game/Play/Pickups/PickupEffects.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"

namespace
{
struct BurstLook
{
    const char* name;
    ColorRGBA32 colour;
    float speed;
    float size;
    float lifetime;
};

// A system in world space that only emits when told, its particles falling a little.
ParticleSystem* Burst(LevelSceneWriter& writer, const BurstLook& look)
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
    initial.gravityModifier = 0.5f;
    system->GetShapeModule().radius = 0.1f;
    renderer->SetMaterialCount(1);
    renderer->SetMaterialInstanceID(SpriteRenderer::GetDefaultMaterialInstanceID(), 0);
    renderer->SetSortingOrder(3);
    return system;
}
} // namespace

bool BuildSampleLevelEffects(LevelSceneWriter& writer, Game::DeathBurst& deathBurst)
{
    ParticleSystem* splash = Burst(writer, {"Death splash", ColorRGBA32(255, 240, 220, 255), 3.0f, 0.25f, 0.6f});
    ParticleSystem* directional = Burst(writer, {"Death burst", ColorRGBA32(255, 120, 60, 255), 5.0f, 0.2f, 0.5f});
    ParticleSystem* pickups = Burst(writer, {"Pickup particles", ColorRGBA32(255, 220, 40, 255), 2.0f, 0.3f, 0.8f});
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
