#include "Tools/SampleDataBuilder/SampleRunnerEffects.h"

#include "Game/Play/Character/BoostTrail.h"
#include "Game/Play/Character/CharacterAnimatorDriver.h"
#include "Game/Play/Character/JumpDust.h"
#include "Game/Play/Character/JumpPuff.h"
#include "Game/Play/Character/ModeSpin.h"
#include "Game/Play/Character/SlopeLayerWeight.h"
#include "Game/Play/Character/TrailResetOnRespawn.h"
#include "Game/Play/Character/TrailStrip.h"
#include "Game/Play/Decoration/BoostEndBurst.h"
#include "Game/Play/Impacts/ColourSwitchParticle.h"
#include "Game/Play/Impacts/DebrisPiece.h"
#include "Game/Play/Impacts/DebrisSpawner.h"
#include "Game/Play/Impacts/LandingDust.h"
#include "Game/Play/Impacts/SlideSparks.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/StartupPool.h"
#include "Runtime/AnimationCore/Constants/ValueConstant.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleAnimatorController.h"
#include "Tools/SampleDataBuilder/SampleLevelEffects.h"
#include "Tools/SampleDataBuilder/SampleRunnerLook.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"

#include <array>

namespace
{
// One death throws 11 pieces (intensity 7), a hard landing 9; the pool holds both.
constexpr int32_t kDebrisPoolSize = 24;
constexpr float kDebrisSize = 0.12f;
// Long enough to see them tumble (the default lets them go after 0.3 s).
constexpr float kDebrisLifeTime = 0.6f;
constexpr const char* kAirRing = "Air ring";

Radir::GameObject* DebrisTemplate(LevelSceneWriter& writer, Sprite& square, const char* name, const ColorRGBAf& colour)
{
    // Never activated: the pool's copies are the pieces that move.
    Radir::GameObject* piece = writer.Object(name, 0.0f, 0.0f);
    if (piece == nullptr)
        return nullptr;
    piece->GetTransform()->SetLocalScale(Vector3f(kDebrisSize, kDebrisSize, 1.0f));
    if (AddSampleSpriteRenderer(writer, *piece, square, SpriteRenderer::GetDefaultMaterialInstanceID(), colour, 3)
        == nullptr)
        return nullptr;
    auto* script = writer.Script<Game::DebrisPiece>(piece);
    if (script == nullptr)
        return nullptr;
    script->lifeTime = kDebrisLifeTime;
    return piece;
}

Game::StartupPool* PoolOf(Radir::GameObject* prefab)
{
    auto* pool = managed::New<Game::StartupPool>();
    pool->size = kDebrisPoolSize;
    pool->prefab = Wrapper<RadirEngine::GameObject>(prefab);
    return pool;
}

// A child of the runner's body drawn as the disc, stored inactive (its driver shows it).
Radir::GameObject* BodyMark(LevelSceneWriter& writer, Radir::GameObject& body, Sprite& circle, const char* name,
    float scale, const ColorRGBAf& colour, int16_t order)
{
    Radir::GameObject* mark = writer.Object(name, 0.0f, 0.0f, body.GetTransform());
    if (mark == nullptr)
        return nullptr;
    mark->GetTransform()->SetLocalScale(Vector3f(scale, scale, 1.0f));
    if (AddSampleSpriteRenderer(writer, *mark, circle, SpriteRenderer::GetDefaultMaterialInstanceID(), colour, order)
        == nullptr)
        return nullptr;
    return mark;
}

// The animator on the body, the driver and the slope layer's weight that feed it, and the spin.
bool BuildAnimation(LevelSceneWriter& writer, Sprite& circle, const SampleRunnerEffectParts& parts)
{
    using Driver = Game::CharacterAnimatorDriver;
    Radir::GameObject& body = *parts.body;
    // Pale behind the runner while it is off the ground; a gold core in the driver's state 2.
    Radir::GameObject* ring = BodyMark(writer, body, circle, kAirRing, 1.6f, ColorRGBAf(1.0f, 1.0f, 1.0f, 0.35f), 1);
    Radir::GameObject* mark
        = BodyMark(writer, body, circle, "Boost mark", 0.4f, ColorRGBAf(1.0f, 0.8f, 0.15f, 1.0f), 3);
    if (ring == nullptr || mark == nullptr)
        return false;
    // The driver's parameters, by kind: floats 1, bools 4, triggers 9.
    constexpr std::array<uint32_t, Driver::kParameterCount> kKinds
        = {kFloatType, kBoolType, kBoolType, kBoolType, kFloatType, kTriggerType, kTriggerType, kFloatType};
    std::array<SampleAnimatorParameter, Driver::kParameterCount> parameters;
    for (int32_t i = 0; i < Driver::kParameterCount; ++i)
        parameters[i] = {Driver::kParameterNames[i], kKinds[i]};
    if (BuildSampleRunnerAnimator(writer, body, kAirRing, parameters, Driver::kParameterNames[Driver::kOnSlope])
        == nullptr)
        return false;
    auto* driver = writer.Script<Driver>(&body);
    auto* slope = writer.Script<Game::SlopeLayerWeight>(&body);
    auto* spin = writer.Script<Game::ModeSpin>(&body);
    if (driver == nullptr || slope == nullptr || spin == nullptr)
        return false;
    driver->contacts = parts.contacts;
    driver->jumps = parts.jumps;
    driver->body2D = Wrapper<RadirEngine::Rigidbody2D>(parts.body2D);
    driver->speedBoost = parts.speedBoost;
    driver->stateObject = Wrapper<RadirEngine::GameObject>(mark);
    slope->contacts = parts.contacts;
    slope->body2D = Wrapper<RadirEngine::Rigidbody2D>(parts.body2D);
    spin->colourMode = parts.colourMode;
    return true;
}

// A dust particle at the runner's feet at each jump, a puff where it is, and the burst ahead of
// it after a switch boost.
bool BuildJumpEffects(LevelSceneWriter& writer, Radir::Material& particle, const SampleRunnerEffectParts& parts)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    ParticleSystem* ground = BuildSampleBurstSystem(writer, particle, {"Jump dust", white, 0.6f, 0.3f, 0.5f});
    ParticleSystem* air = BuildSampleBurstSystem(writer, particle, {"Air jump dust", white, 1.0f, 0.45f, 0.5f});
    ParticleSystem* puff = BuildSampleBurstSystem(
        writer, particle, {"Jump puff", ColorRGBA32(255, 255, 255, 140), 0.0f, 0.9f, 0.25f, 0.0f, 1});
    // Gold sparks (the burst's own colour is white) that shrink and fade as they fly.
    ParticleSystem* boost = BuildSampleBurstSystem(writer, particle,
        {"Boost trail", white, 0.0f, 0.4f, 0.8f, 0.5f, 3, 1.0f, 0.3f, true, 0.5f, ColorRGBA32(255, 205, 60, 255)});
    Radir::GameObject* feet = writer.Object("Feet", 0.0f, -0.25f, parts.runner->GetTransform());
    if (ground == nullptr || air == nullptr || puff == nullptr || boost == nullptr || feet == nullptr)
        return false;
    writer.Activate(feet);
    auto* dust = writer.Script<Game::JumpDust>(&ground->GetGameObject());
    auto* jumpPuff = writer.Script<Game::JumpPuff>(&puff->GetGameObject());
    auto* burst = writer.Script<Game::BoostTrail>(&boost->GetGameObject());
    if (dust == nullptr || jumpPuff == nullptr || burst == nullptr)
        return false;
    dust->groundSystem = Wrapper<RadirEngine::ParticleSystem>(ground);
    dust->airSystem = Wrapper<RadirEngine::ParticleSystem>(air);
    dust->jumps = parts.jumps;
    dust->position = Wrapper<RadirEngine::Transform>(feet->GetTransform());
    dust->groundSize = 0.3f;
    dust->airSize = 0.45f;
    dust->lifetime = 0.5f;
    jumpPuff->jumps = parts.jumps;
    jumpPuff->position = Wrapper<RadirEngine::Transform>(parts.runner->GetTransform());
    burst->particles = Wrapper<RadirEngine::ParticleSystem>(boost);
    burst->boost = parts.switchBoost;
    burst->body2D = Wrapper<RadirEngine::Rigidbody2D>(parts.body2D);
    // The runner is half a unit across.
    burst->size = 0.4f;
    return true;
}

// White, fading out with age (the head, at the gradient's end, takes its alpha from its speed).
RadirEngine::Gradient* TrailGradient()
{
    auto* gradient = managed::New<RadirEngine::Gradient>();
    auto* native = gradient != nullptr ? static_cast<Gradient*>(gradient->m_Ptr) : nullptr;
    if (native == nullptr)
        return nullptr;
    native->m_NumColorKeys = 2;
    native->m_NumAlphaKeys = 2;
    native->m_Keys[0] = ColorRGBA32(255, 255, 255, 150);
    native->m_Keys[1] = ColorRGBA32(255, 255, 255, 0);
    native->m_ColorTimes[0] = native->m_AlphaTimes[0] = 0;
    native->m_ColorTimes[1] = native->m_AlphaTimes[1] = 65535;
    return gradient;
}

// What the runner's contacts and switches throw: the dust and debris of a landing, the sparks
// while it touches a floor, the ring of a switch and that of a speed boost's end (each at its
// component's own size).
bool BuildContactEffects(
    LevelSceneWriter& writer, Radir::Material& particle, Radir::Material& ring, const SampleRunnerEffectParts& parts)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    // Behind the runner (drawn at 2): it rises round the disc, not over it.
    ParticleSystem* dust = BuildSampleBurstSystem(writer, particle,
        {"Landing dust", ColorRGBA32(240, 235, 225, 255), 1.2f, 0.18f, 0.4f, 0.3f, 1, 1.0f, 0.4f, true});
    ParticleSystem* puff
        = BuildSampleBurstSystem(writer, ring, {"Switch ring", white, 0.0f, 1.0f, 0.5f, 0.0f, 3, 0.25f, 1.0f, true});
    ParticleSystem* boostEnd
        = BuildSampleBurstSystem(writer, ring, {"Boost end ring", white, 0.0f, 1.0f, 1.0f, 0.0f, 3, 0.25f, 1.0f, true});
    // The sparks' start size is a whole unit: they shrink from an eighth of it, pale yellow, behind
    // the runner at its feet, and rise a little where they were struck (none sinks into the floor).
    ParticleSystem* sparks = BuildSampleBurstSystem(writer, particle,
        {"Slide sparks", white, 0.0f, 1.0f, 0.7f, -0.1f, 1, 0.12f, 0.0f, true, 0.5f, ColorRGBA32(255, 230, 120, 255)});
    if (dust == nullptr || puff == nullptr || boostEnd == nullptr || sparks == nullptr)
        return false;
    auto* landing = writer.Script<Game::LandingDust>(&dust->GetGameObject());
    auto* switchRing = writer.Script<Game::ColourSwitchParticle>(&puff->GetGameObject());
    auto* endRing = writer.Script<Game::BoostEndBurst>(&boostEnd->GetGameObject());
    auto* slide = writer.Script<Game::SlideSparks>(&sparks->GetGameObject());
    if (landing == nullptr || switchRing == nullptr || endRing == nullptr || slide == nullptr)
        return false;
    slide->contacts = parts.contacts;
    landing->colourMode = parts.colourMode;
    landing->contacts = parts.contacts;
    landing->dust = Wrapper<RadirEngine::ParticleSystem>(dust);
    landing->debris = parts.debris;
    switchRing->colourMode = parts.colourMode;
    switchRing->puff = Wrapper<RadirEngine::ParticleSystem>(puff);
    switchRing->body2D = Wrapper<RadirEngine::Rigidbody2D>(parts.body2D);
    endRing->boost = parts.speedBoost;
    endRing->particles = Wrapper<RadirEngine::ParticleSystem>(boostEnd);
    endRing->target = Wrapper<RadirEngine::Transform>(parts.runner->GetTransform());
    return true;
}

bool BuildTrail(LevelSceneWriter& writer, const SampleRunnerEffectParts& parts)
{
    Radir::GameObject* trailObject = writer.Object("Trail", 0.0f, 0.0f);
    if (trailObject == nullptr)
        return false;
    writer.Activate(trailObject);
    auto* trail = writer.Script<Game::TrailStrip>(trailObject);
    auto* reset = writer.Script<Game::TrailResetOnRespawn>(trailObject);
    if (trail == nullptr || reset == nullptr)
        return false;
    trail->target = Wrapper<RadirEngine::Transform>(parts.runner->GetTransform());
    // Untextured: the strip's corners take the material's whole colour, not the disc's edge.
    Radir::Material* material = CreateSampleSpriteMaterial(writer, "Trail", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    if (material == nullptr)
        return false;
    trail->material = Wrapper<RadirEngine::Material>(material);
    trail->gradient = TrailGradient();
    trail->sortingOrder = 1;
    // As wide as the runner where it leaves it.
    trail->endWidth = 0.45f;
    reset->trail = trail;
    reset->runner = parts.controller;
    return true;
}
} // namespace

Game::DebrisSpawner* BuildSampleDebris(LevelSceneWriter& writer, Sprite& square, const ColorRGBAf& mode1,
    const ColorRGBAf& mode2, Game::ObjectPoolManager** poolManager)
{
    Radir::GameObject* piece1 = DebrisTemplate(writer, square, "Debris mode 1", mode1);
    Radir::GameObject* piece2 = DebrisTemplate(writer, square, "Debris mode 2", mode2);
    Radir::GameObject* spawnerObject = writer.Object("Debris", 0.0f, 0.0f);
    Radir::GameObject* poolObject = writer.Object("Pools", 0.0f, 0.0f);
    if (piece1 == nullptr || piece2 == nullptr || spawnerObject == nullptr || poolObject == nullptr)
        return nullptr;
    writer.Activate(spawnerObject);
    writer.Activate(poolObject);
    auto* spawner = writer.Script<Game::DebrisSpawner>(spawnerObject);
    auto* pools = writer.Script<Game::ObjectPoolManager>(poolObject);
    if (spawner == nullptr || pools == nullptr)
        return nullptr;
    spawner->mode1Prefab = Wrapper<RadirEngine::GameObject>(piece1);
    spawner->mode2Prefab = Wrapper<RadirEngine::GameObject>(piece2);
    // Made as the scene awakes (mode 0), before any death.
    pools->startupPoolMode = 0;
    pools->startupPools = managed::ArrayOf<Game::StartupPool*>::New(2);
    pools->startupPools->Data()[0] = PoolOf(piece1);
    pools->startupPools->Data()[1] = PoolOf(piece2);
    if (poolManager != nullptr)
        *poolManager = pools;
    return spawner;
}

bool BuildSampleRunnerEffects(LevelSceneWriter& writer, Radir::Material& particle, Radir::Material& ring,
    Sprite& circle, const SampleRunnerEffectParts& parts)
{
    if (parts.runner == nullptr || parts.body == nullptr)
        return false;
    return BuildAnimation(writer, circle, parts) && BuildJumpEffects(writer, particle, parts)
        && BuildContactEffects(writer, particle, ring, parts) && BuildTrail(writer, parts);
}
