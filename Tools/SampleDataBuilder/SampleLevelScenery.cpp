#include "Tools/SampleDataBuilder/SampleLevelScenery.h"

#include "Game/Flow/Sound/AudioLevelMeter.h"
#include "Game/Play/Camera/CopyRotation.h"
#include "Game/Play/Camera/MirrorReflection.h"
#include "Game/Play/Camera/FollowTarget.h"
#include "Game/Play/Camera/NoiseShake.h"
#include "Game/Play/Camera/TapShake.h"
#include "Game/Play/Character/ScreenBlit.h"
#include "Game/Play/Decoration/ChainSpawner.h"
#include "Game/Play/Decoration/CircularMotion.h"
#include "Game/Play/Decoration/ColourByStyle.h"
#include "Game/Play/Decoration/ConstantDrift.h"
#include "Game/Play/Decoration/DespawnTarget.h"
#include "Game/Play/Decoration/EmissionToggleGroup.h"
#include "Game/Play/Decoration/EnableOnStart.h"
#include "Game/Play/Decoration/SceneryRecycler.h"
#include "Game/Play/Decoration/SleepOnStart.h"
#include "Game/Play/Decoration/SpawnInPlace.h"
#include "Game/Play/Decoration/SpawnedIndex.h"
#include "Game/Play/Decoration/TextureByStyle.h"
#include "Game/Play/Decoration/WaveByRunnerX.h"
#include "Game/Play/Effects/DespawnAfterDelay.h"
#include "Game/Play/Effects/DropInTween.h"
#include "Game/Play/Effects/FaceCamera.h"
#include "Game/Play/Effects/MusicBounce.h"
#include "Game/Play/Effects/RandomTiltSpawner.h"
#include "Game/Play/Effects/SampleBar.h"
#include "Game/Play/Effects/ScaleToggle.h"
#include "Game/Play/Effects/SineBob.h"
#include "Game/Play/Helpers/ButtonDownEvent.h"
#include "Game/Play/Motion/BehaviourToggleGroup.h"
#include "Game/Play/Motion/HangingChain.h"
#include "Game/Play/Motion/LookAtOffset.h"
#include "Game/Play/Motion/RigidbodyFollow.h"
#include "Game/Play/Motion/TiltTowardTarget.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/StartupPool.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "ScriptApi/Events/PersistentEventCall.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleBlitMaterial.h"
#include "Tools/SampleDataBuilder/SampleLevelDescription.h"
#include "Tools/SampleDataBuilder/SampleLevelEffects.h"
#include "Tools/SampleDataBuilder/SampleMirrorLook.h"
#include "Tools/SampleDataBuilder/SampleRunnerLook.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <map>
#include <utility>
#include <vector>

namespace
{
using Json = LevelDescription::Json;
using LevelDescription::Colour;
using LevelDescription::Number;
using LevelDescription::String;
using LevelDescription::Vector;
using Error = LevelDescription::Error;
using Call = std::pair<RadirEngine::MonoBehaviour*, const char*>;

// Scenery stays muted and behind the level: a dusk blue a little darker than the sky, drawn before
// every surface and pickup.
constexpr ColorRGBAf kSceneryColour(0.36f, 0.52f, 0.66f, 1.0f);
constexpr ColorRGBAf kMastColour(0.3f, 0.33f, 0.4f, 1.0f);
constexpr ColorRGBAf kPennantColour(0.62f, 0.42f, 0.5f, 1.0f);
constexpr ColorRGBAf kLampColour(0.85f, 0.8f, 0.55f, 1.0f);
constexpr int16_t kSceneryOrder = -3;
// A mirror's glass: the reflection a little dimmed toward a cool grey, which keeps what it shows
// apart from the things themselves; its frame is of the mast's colour. Both draw before the
// rest of the scenery, which may stand in front of them.
constexpr ColorRGBAf kGlassColour(0.5f, 0.56f, 0.66f, 0.3f);
constexpr float kMirrorFrame = 0.15f;
constexpr int16_t kMirrorOrder = kSceneryOrder - 1;
constexpr float kSceneryDepth = 1.0f;
// Templates that are copied in play wait here, out of every view.
constexpr float kParkedY = -60.0f;
// The touch a player taps with, and the second pointer button.
constexpr const char* kTapButton = "Fire1";
constexpr const char* kSecondButton = "Fire2";

// The part's "size", or its "width" and "height".
Vector3f PartScale(const Json& part)
{
    const float size = Number(part, "size", 1.0f);
    return Vector3f(Number(part, "width", size), Number(part, "height", size), 1.0f);
}

// Builds a motion's component on the shape from the part's fields.
class SceneryBuilder;
using MotionMaker = void (SceneryBuilder::*)(const Json&, Radir::GameObject&);

// Builds the scenery parts of a level description, passing over the geometry's.
class SceneryBuilder
{
public:
    SceneryBuilder(LevelSceneWriter& writer, SampleSceneryContext& context)
        : m_Writer(writer)
        , m_Context(context)
    {
    }

    static const std::map<std::string, void (SceneryBuilder::*)(const Json&)>& Makers()
    {
        static const std::map<std::string, void (SceneryBuilder::*)(const Json&)> kMakers = {
            {"scenery", &SceneryBuilder::BuildScenery},
            {"backdrop", &SceneryBuilder::BuildBackdrop},
            {"tapShake", &SceneryBuilder::BuildTapShake},
            {"tapSpawner", &SceneryBuilder::BuildTapSpawner},
            {"chain", &SceneryBuilder::BuildChain},
            {"recycler", &SceneryBuilder::BuildRecycler},
            {"spawnInPlace", &SceneryBuilder::BuildSpawnInPlace},
            {"styleSign", &SceneryBuilder::BuildStyleSign},
            {"vignette", &SceneryBuilder::BuildVignette},
            {"mirror", &SceneryBuilder::BuildMirror},
        };
        return kMakers;
    }

    void Build(const Json& level)
    {
        for (const Json& part : level.at("parts"))
        {
            const auto maker = Makers().find(String(part, "kind"));
            if (maker == Makers().end())
                continue;
            (this->*maker->second)(part);
            if (!m_Writer.ok())
                throw Error {"an object of " + part.dump() + " could not be made"};
        }
        FinishPools();
    }

private:
    Transform* RunnerTransform() const { return m_Context.runner->GetTransform(); }

    SpriteRenderer* Draw(
        Radir::GameObject& gameObject, const Json& part, const ColorRGBAf& fallback, int16_t order = kSceneryOrder)
    {
        const bool disc = String(part, "shape", "square") == "disc";
        if (!disc && String(part, "shape", "square") != "square")
            throw Error {"no shape '" + String(part, "shape") + "' (square, disc) in " + part.dump()};
        Sprite& sprite = disc ? *m_Context.circle : *m_Context.square;
        return AddSampleSpriteRenderer(m_Writer, gameObject, sprite, SpriteRenderer::GetDefaultMaterialInstanceID(),
            Colour(part, "colour", fallback), order);
    }

    // An object at the part's place ("x", "y", "z" behind the level), not yet scaled.
    Radir::GameObject* Placed(const char* name, const Json& part, Transform* parent = nullptr)
    {
        Radir::GameObject* object = m_Writer.Object(name, Number(part, "x"), Number(part, "y"), parent);
        if (object == nullptr)
            return nullptr;
        const Vector3f position = object->GetTransform()->GetLocalPosition();
        object->GetTransform()->SetLocalPosition(Vector3f(position.x, position.y, Number(part, "z", kSceneryDepth)));
        return object;
    }

    // A drawn shape of the part's "size" (or "width" and "height").
    Radir::GameObject* Shape(const char* name, const Json& part, float x, float y, float z, Transform* parent,
        const ColorRGBAf& colour = kSceneryColour, int16_t order = kSceneryOrder)
    {
        Radir::GameObject* shape = m_Writer.Object(name, x, y, parent);
        if (shape == nullptr)
            return nullptr;
        shape->GetTransform()->SetLocalPosition(Vector3f(x, y, z));
        shape->GetTransform()->SetLocalScale(PartScale(part));
        Draw(*shape, part, colour, order);
        m_Writer.Activate(shape);
        return shape;
    }

    // The event of a button going down that calls each method (no argument) of its target.
    void OnButton(Radir::GameObject& holder, const char* button, const std::vector<Call>& calls)
    {
        auto* event = m_Writer.Script<Game::ButtonDownEvent>(&holder);
        if (event == nullptr)
            return;
        event->buttonName = Text(button);
        if (event->onPressed == nullptr)
            event->onPressed = RadirEngine::Events::SerializableEvent<>::New();
        for (const auto& [target, method] : calls)
        {
            auto* call = RadirEngine::Events::PersistentEventCall::New();
            call->m_Target = target;
            call->m_MethodName = Text(method);
            call->m_Mode = RadirEngine::Events::PersistentCallMode::NoArgument;
            call->m_CallState = RadirEngine::Events::EventCallState::RuntimeOnly;
            event->onPressed->m_PersistentCalls->m_Calls->Add(call);
        }
    }

    // A moving shape: "motion" names how it moves.
    void BuildScenery(const Json& part)
    {
        static const std::map<std::string, MotionMaker> kMotions = {
            {"sineBob", &SceneryBuilder::SineBob},
            {"circle", &SceneryBuilder::Circle},
            {"drift", &SceneryBuilder::Drift},
            {"wave", &SceneryBuilder::Wave},
            {"dropIn", &SceneryBuilder::DropIn},
            {"faceCamera", &SceneryBuilder::FaceCamera},
            {"lookAt", &SceneryBuilder::LookAt},
            {"tilt", &SceneryBuilder::Tilt},
            {"spring", &SceneryBuilder::Spring},
            {"musicBounce", &SceneryBuilder::MusicBounce},
            {"sampleBar", &SceneryBuilder::SampleBar},
        };
        const std::string motion = String(part, "motion");
        const auto maker = kMotions.find(motion);
        if (maker == kMotions.end())
            throw Error {"no motion '" + motion + "' in " + part.dump()};
        Radir::GameObject* holder = Placed("Scenery", part);
        if (holder == nullptr)
            return;
        m_Writer.Activate(holder);
        if (motion == "dropIn")
        {
            (this->*maker->second)(part, *holder);
            return;
        }
        holder->GetTransform()->SetLocalScale(PartScale(part));
        Draw(*holder, part, kSceneryColour);
        (this->*maker->second)(part, *holder);
    }

    void SineBob(const Json&, Radir::GameObject& shape) { m_Writer.Script<Game::SineBob>(&shape); }

    void Circle(const Json& part, Radir::GameObject& shape)
    {
        if (auto* circle = m_Writer.Script<Game::CircularMotion>(&shape))
        {
            circle->radius = Number(part, "radius");
            circle->frequency = Number(part, "frequency", 1.0f);
        }
    }

    void Drift(const Json& part, Radir::GameObject& shape)
    {
        if (auto* drift = m_Writer.Script<Game::ConstantDrift>(&shape))
            drift->velocity = Vector(part, "velocity");
    }

    Game::WaveByRunnerX* Wave(const Json& part, Radir::GameObject& shape, const char* amplitudeKey)
    {
        auto* wave = m_Writer.Script<Game::WaveByRunnerX>(&shape);
        if (wave == nullptr)
            return nullptr;
        wave->amplitude = Vector(part, amplitudeKey);
        wave->frequency = Number(part, "frequency", 1.0f);
        wave->phase = Number(part, "phase", 0.0f);
        return wave;
    }

    void Wave(const Json& part, Radir::GameObject& shape) { Wave(part, shape, "amplitude"); }

    // The shape under its holder falls in from "offset" to the holder's place as the level starts.
    void DropIn(const Json& part, Radir::GameObject& holder)
    {
        Radir::GameObject* shape = Shape("Dropping", part, 0.0f, 0.0f, 0.0f, holder.GetTransform());
        auto* drop = shape != nullptr ? m_Writer.Script<Game::DropInTween>(&holder) : nullptr;
        if (drop == nullptr)
            return;
        drop->target = Wrapper<RadirEngine::Transform>(shape->GetTransform());
        drop->startOffset = Vector(part, "offset", RadirEngine::Vector3 {0.0f, -5.0f, 0.0f});
        drop->duration = Number(part, "duration", 2.0f);
        drop->curve = Ease(0.0f, 1.0f);
    }

    void FaceCamera(const Json&, Radir::GameObject& shape) { m_Writer.Script<Game::FaceCamera>(&shape); }

    void LookAt(const Json&, Radir::GameObject& shape)
    {
        if (auto* look = m_Writer.Script<Game::LookAtOffset>(&shape))
            look->target = Wrapper<RadirEngine::Transform>(RunnerTransform());
    }

    void Tilt(const Json& part, Radir::GameObject& shape)
    {
        if (auto* tilt = m_Writer.Script<Game::TiltTowardTarget>(&shape))
        {
            tilt->target = Wrapper<RadirEngine::Transform>(RunnerTransform());
            tilt->smoothing = Number(part, "smoothing", 2.0f);
        }
    }

    // A body without a collider pulled after the runner ("offset" from it), weightless; with
    // "sleep" it waits asleep until the first pull wakes it.
    void Spring(const Json& part, Radir::GameObject& shape)
    {
        Rigidbody2D* body = m_Writer.Native<Rigidbody2D>(shape);
        if (body == nullptr)
            return;
        body->m_GravityScale = 0.0f;
        body->m_Constraints = Rigidbody2D::kFreezeRotation;
        if (auto* follow = m_Writer.Script<Game::RigidbodyFollow>(&shape))
        {
            follow->target = Wrapper<RadirEngine::Transform>(RunnerTransform());
            follow->offset = Vector(part, "offset");
            follow->strength = Number(part, "strength", 10.0f);
        }
        if (part.value("sleep", false))
            if (auto* sleep = m_Writer.Script<Game::SleepOnStart>(&shape))
                sleep->body = Wrapper<RadirEngine::Rigidbody2D>(body);
    }

    // The meter the music-driven scenery reads: a source of its own playing the level's music
    // along with the music player, which the meter slows with the game.
    void EnsureMeter()
    {
        if (m_Meter || m_Context.music == nullptr)
            return;
        Radir::GameObject* meter = m_Writer.Object("Audio meter", 0.0f, 0.0f);
        AudioSource* source = meter != nullptr ? m_Writer.Native<AudioSource>(*meter) : nullptr;
        if (source == nullptr)
            return;
        source->SetClip(m_Context.music);
        source->SetLoop(true);
        source->SetVolume(0.25f);
        m_Writer.Activate(meter);
        m_Meter = m_Writer.Script<Game::AudioLevelMeter>(meter) != nullptr;
    }

    void MusicBounce(const Json& part, Radir::GameObject& shape)
    {
        EnsureMeter();
        if (auto* bounce = m_Writer.Script<Game::MusicBounce>(&shape))
        {
            bounce->minHeight = Number(part, "minHeight", 0.0f);
            bounce->maxHeight = Number(part, "maxHeight", 1.0f);
            bounce->offset = Number(part, "offset", 0.0f);
            bounce->baseScale = Number(part, "scale", 1.0f);
            bounce->scaleJitter = Number(part, "scaleJitter", 0.0f);
        }
    }

    void SampleBar(const Json& part, Radir::GameObject& shape)
    {
        EnsureMeter();
        if (auto* bar = m_Writer.Script<Game::SampleBar>(&shape))
        {
            bar->sampleIndex = int32_t(Number(part, "sample", 32.0f));
            bar->scale = Number(part, "scale", 1.0f);
        }
    }

    // A disc far behind the level that keeps its place in the view ("offset" from the camera's
    // rig, at depth "z") and copies the camera's roll, so the finish's roll leaves it upright on
    // screen.
    void BuildBackdrop(const Json& part)
    {
        const RadirEngine::Vector3 offset = Vector(part, "offset");
        const float depth = Number(part, "z", 30.0f);
        Radir::GameObject* disc = m_Writer.Object("Backdrop", 0.0f, 0.0f);
        if (disc == nullptr)
            return;
        const float size = Number(part, "size", 4.0f);
        disc->GetTransform()->SetLocalScale(Vector3f(size, size, 1.0f));
        Json look = part;
        look["shape"] = String(part, "shape", "disc");
        Draw(*disc, look, kSceneryColour);
        m_Writer.Activate(disc);
        auto* follow = m_Writer.Script<Game::FollowTarget>(disc);
        auto* roll = m_Writer.Script<Game::CopyRotation>(disc);
        if (follow == nullptr || roll == nullptr)
            return;
        follow->target = Wrapper<RadirEngine::GameObject>(m_Context.cameraRig);
        follow->offset = RadirEngine::Vector3 {offset.x, offset.y, 0.0f};
        follow->fixedPosition = RadirEngine::Vector3 {0.0f, 0.0f, depth};
        follow->lockZ = true;
        roll->source = Wrapper<RadirEngine::Transform>(m_Context.camera->GetTransform());
    }

    // The view darkened toward its corners (to alpha "corner" there): a texture the camera's
    // `ScreenBlit` draws over each frame it renders, under the HUD.
    void BuildVignette(const Json& part)
    {
        Texture2D* texture = CreateSampleVignetteTexture(m_Writer.Session(), Number(part, "corner", 0.5f));
        Radir::Material* material = CreateSampleScreenOverlayMaterial(m_Writer);
        if (texture == nullptr || material == nullptr)
            throw Error {"the vignette's texture or material could not be made"};
        m_Writer.Add(texture);
        auto* blit = m_Writer.Script<Game::ScreenBlit>(m_Context.camera);
        if (blit == nullptr)
            return;
        blit->material = Wrapper<RadirEngine::Material>(material);
        blit->companion = Wrapper<RadirEngine::GameObject>(m_Context.camera);
        blit->texture = Wrapper<RadirEngine::Texture>(texture);
    }

    // Every tap shakes the camera a little for "seconds" (the shakes add up to "maxTime").
    void BuildTapShake(const Json& part)
    {
        auto* shake = m_Writer.Script<Game::NoiseShake>(m_Context.camera);
        auto* tap = m_Writer.Script<Game::TapShake>(m_Context.camera);
        if (shake == nullptr || tap == nullptr)
            return;
        shake->amplitude = Number(part, "amplitude", 0.2f);
        shake->noiseSpeed = Number(part, "speed", 0.2f);
        shake->maxTime = Number(part, "maxTime", 1.0f);
        tap->shakeTime = Number(part, "seconds", 0.2f);
        tap->shake = shake;
    }

    // A template stored inactive in a startup pool of the scene's object pool ("pool" copies).
    void Pool(Radir::GameObject* prefab, int32_t size)
    {
        auto* pool = managed::New<Game::StartupPool>();
        pool->size = size;
        pool->prefab = Wrapper<RadirEngine::GameObject>(prefab);
        m_Pools.push_back(pool);
    }

    // The scene's pools with the scenery's after them.
    void FinishPools()
    {
        if (m_Pools.empty())
            return;
        if (m_Context.pools == nullptr)
            throw Error {"the scene has no object pool for the pooled scenery"};
        managed::ArrayOf<Game::StartupPool*>* before = m_Context.pools->startupPools;
        const size_t kept = before != nullptr ? before->GetLength() : 0;
        auto* pools = managed::ArrayOf<Game::StartupPool*>::New(int64_t(kept + m_Pools.size()));
        for (size_t i = 0; i < kept; ++i)
            pools->Data()[i] = before->Data()[i];
        for (size_t i = 0; i < m_Pools.size(); ++i)
            pools->Data()[kept + i] = m_Pools[i];
        m_Context.pools->startupPools = pools;
        // Made as the scene starts instead of as it awakes: the scenery's templates are stored
        // after the pool, and a copy made while the load has not read them yet takes the script
        // fields' defaults.
        m_Context.pools->startupPoolMode = 1;
    }

    // A mast on the ground ("x", up to "y"). Each tap hangs a pennant from the pool at its top,
    // tilted a little to alternate sides, which goes back to the pool after "delay" seconds; it
    // also enlarges the lamp on top and lets its chimney smoke. The second pointer button
    // restores the lamp, stops the smoke and takes the plate off the mast.
    void BuildTapSpawner(const Json& part)
    {
        const float x = Number(part, "x");
        const float top = Number(part, "y");
        const float z = Number(part, "z", kSceneryDepth);
        Json look = {{"width", 0.12f}, {"height", top - 0.5f}};
        Radir::GameObject* mast = Shape("Mast", look, x, (top + 0.5f) / 2.0f, z, nullptr, kMastColour);
        look = {{"width", 0.5f}, {"height", 0.3f}};
        Radir::GameObject* plate = Shape("Mast plate", look, x, top - 0.8f, z, nullptr, kMastColour);
        Radir::GameObject* spawnerObject = m_Writer.Object("Pennant spawner", x, top - 0.05f);
        Radir::GameObject* lamp = m_Writer.Object("Mast lamp", x, top + 0.15f);
        Radir::GameObject* prefab = m_Writer.Object("Pennant", 0.0f, kParkedY);
        if (mast == nullptr || plate == nullptr || spawnerObject == nullptr || lamp == nullptr || prefab == nullptr)
            return;
        for (Radir::GameObject* placed : {spawnerObject, lamp})
        {
            const Vector3f position = placed->GetTransform()->GetLocalPosition();
            placed->GetTransform()->SetLocalPosition(Vector3f(position.x, position.y, z));
            m_Writer.Activate(placed);
        }
        look = {{"size", 0.3f}, {"shape", "disc"}};
        Shape("Lamp light", look, 0.0f, 0.0f, 0.0f, lamp->GetTransform(), kLampColour);
        // The template: a cloth hanging right of the mast from its root, never activated itself.
        look = {{"width", 0.6f}, {"height", 0.3f}};
        Shape("Pennant cloth", look, 0.32f, -0.15f, 0.0f, prefab->GetTransform(), kPennantColour);
        if (auto* despawn = m_Writer.Script<Game::DespawnAfterDelay>(prefab))
            despawn->delay = Number(part, "delay", 1.0f);
        Pool(prefab, int32_t(Number(part, "pool", 4.0f)));

        ParticleSystem* smoke = BuildSmoke(x, top, z);
        auto* spawner = m_Writer.Script<Game::RandomTiltSpawner>(spawnerObject);
        auto* scale = m_Writer.Script<Game::ScaleToggle>(lamp);
        auto* emission = m_Writer.Script<Game::EmissionToggleGroup>(spawnerObject);
        auto* despawn = m_Writer.Script<Game::DespawnTarget>(spawnerObject);
        if (smoke == nullptr || spawner == nullptr || scale == nullptr || emission == nullptr || despawn == nullptr)
            return;
        spawner->prefab = Wrapper<RadirEngine::GameObject>(prefab);
        emission->systems = managed::ArrayOf<RadirEngine::ParticleSystem*>::New(1);
        emission->systems->Data()[0] = Wrapper<RadirEngine::ParticleSystem>(smoke);
        despawn->target = Wrapper<RadirEngine::GameObject>(plate);
        OnButton(*spawnerObject, kTapButton, {{spawner, "Spawn"}, {scale, "Enlarge"}, {emission, "EnableAll"}});
        OnButton(*spawnerObject, kSecondButton, {{scale, "Restore"}, {emission, "DisableAll"}, {despawn, "Despawn"}});
    }

    // Grey puffs rising slowly from the mast's top while the emission is on.
    ParticleSystem* BuildSmoke(float x, float top, float z)
    {
        if (m_Particle == nullptr)
            m_Particle = CreateSampleParticleMaterial(m_Writer, *m_Context.circle);
        if (m_Particle == nullptr)
            return nullptr;
        ParticleSystem* smoke = BuildSampleBurstSystem(m_Writer, *m_Particle,
            {"Mast smoke", ColorRGBA32(150, 160, 175, 160), 0.3f, 0.25f, 1.5f, -0.1f, kSceneryOrder});
        if (smoke == nullptr)
            return nullptr;
        smoke->GetEmissionModule().rate.scalar = 6.0f;
        smoke->GetGameObject().GetTransform()->SetLocalPosition(Vector3f(x, top + 0.3f, z));
        return smoke;
    }

    // A lamp ("x", "y") that sways with the runner's x ("amplitude"), hung from a chain of "links"
    // from the point "top" above it. The chain is a template laid out by its spawner as the level
    // starts; the toggle group switches the sway off as it awakes, a start switch gives it back,
    // and taps switch the group on, the second pointer button off (chain and sway together).
    void BuildChain(const Json& part)
    {
        const float x = Number(part, "x");
        const float y = Number(part, "y");
        const float top = Number(part, "top");
        const float z = Number(part, "z", kSceneryDepth);
        const int links = int(Number(part, "links", 8.0f));
        if (!(top > y + 0.3f) || links < 2)
            throw Error {"a chain needs its 'top' above the lamp and two 'links' or more in " + part.dump()};
        Json look = {{"size", 0.4f}, {"shape", "disc"}};
        Radir::GameObject* lamp = Shape("Chain lamp", look, x, y, z, nullptr, kLampColour);
        Radir::GameObject* spawnerObject = m_Writer.Object("Chain spawner", x, y + 0.2f);
        Radir::GameObject* prefab = m_Writer.Object("Chain", x, kParkedY);
        if (lamp == nullptr || spawnerObject == nullptr || prefab == nullptr)
            return;
        spawnerObject->GetTransform()->SetLocalPosition(Vector3f(x, y + 0.2f, z));
        m_Writer.Activate(spawnerObject);
        m_Writer.Activate(prefab);
        auto* chain = m_Writer.Script<Game::HangingChain>(prefab);
        if (chain == nullptr)
            return;
        chain->links = managed::ArrayOf<RadirEngine::Transform*>::New(links);
        look = {{"size", 0.1f}};
        for (int i = 0; i < links; ++i)
        {
            Radir::GameObject* link = Shape("Link", look, 0.0f, 0.0f, 0.0f, prefab->GetTransform(), kMastColour);
            if (link == nullptr)
                return;
            chain->links->Data()[i] = Wrapper<RadirEngine::Transform>(link->GetTransform());
        }
        // The top point lies topGap + bottomGap below the spawner: a negative gap puts it above.
        chain->bottomGap = 0.05f;
        chain->topGap = -(top - (y + 0.2f)) - chain->bottomGap;
        Game::WaveByRunnerX* sway = Wave(part, *lamp, "amplitude");
        auto* group = m_Writer.Script<Game::BehaviourToggleGroup>(spawnerObject);
        auto* spawner = m_Writer.Script<Game::ChainSpawner>(spawnerObject);
        auto* start = m_Writer.Script<Game::EnableOnStart>(spawnerObject);
        if (sway == nullptr || group == nullptr || spawner == nullptr || start == nullptr)
            return;
        group->behaviours = managed::ArrayOf<RadirEngine::Behaviour*>::New(1);
        group->behaviours->Data()[0] = sway;
        spawner->prefab = Wrapper<RadirEngine::GameObject>(prefab);
        spawner->target = Wrapper<RadirEngine::Transform>(lamp->GetTransform());
        spawner->visibilitySource = group;
        start->behaviour = sway;
        start->companion = group;
        OnButton(*spawnerObject, kTapButton, {{group, "EnableAll"}});
        OnButton(*spawnerObject, kSecondButton, {{group, "DisableAll"}});
    }

    // Props kept in a band of "range" around the runner, "spacing" apart at height "y": one
    // template per colour of "colours", jittered by "jitter" [x, y] and scaled by up to "grow".
    void BuildRecycler(const Json& part)
    {
        const auto colours = part.find("colours");
        if (colours == part.end() || !colours->is_array() || colours->empty())
            throw Error {"a recycler needs a list of 'colours' in " + part.dump()};
        Radir::GameObject* holder = m_Writer.Object("Scenery recycler", 0.0f, Number(part, "y"));
        if (holder == nullptr)
            return;
        holder->GetTransform()->SetLocalPosition(Vector3f(0.0f, Number(part, "y"), Number(part, "z", 4.0f)));
        m_Writer.Activate(holder);
        std::vector<Radir::GameObject*> prefabs;
        for (size_t i = 0; i < colours->size(); ++i)
        {
            Json look = part;
            look["colour"] = (*colours)[i];
            Radir::GameObject* prop = Shape("Prop", look, 0.0f, kParkedY, 0.0f, nullptr, kSceneryColour);
            if (prop == nullptr || m_Writer.Script<Game::SpawnedIndex>(prop) == nullptr)
                return;
            prefabs.push_back(prop);
        }
        auto* recycler = m_Writer.Script<Game::SceneryRecycler>(holder);
        if (recycler == nullptr)
            return;
        recycler->target = Wrapper<RadirEngine::Transform>(RunnerTransform());
        recycler->startX = Number(part, "startX", 0.0f);
        recycler->range = Number(part, "range", 25.0f);
        recycler->spacing = Number(part, "spacing", 4.0f);
        recycler->positionJitter = Vector(part, "jitter", RadirEngine::Vector3 {0.0f, 0.0f, 0.0f});
        const float grow = Number(part, "grow", 1.0f);
        recycler->scaleJitter = RadirEngine::Vector3 {grow, grow, 1.0f};
        recycler->prefabs = managed::ArrayOf<RadirEngine::GameObject*>::New(int64_t(prefabs.size()));
        for (size_t i = 0; i < prefabs.size(); ++i)
            recycler->prefabs->Data()[i] = Wrapper<RadirEngine::GameObject>(prefabs[i]);
    }

    // A copy of a template shape placed where the spawner stands as the level starts, with the
    // spawner's scale and roll ("angle").
    void BuildSpawnInPlace(const Json& part)
    {
        Radir::GameObject* prefab = Shape("Placed template", part, 0.0f, kParkedY, 0.0f, nullptr);
        Radir::GameObject* spawner = Placed("Spawn in place", part);
        if (prefab == nullptr || spawner == nullptr)
            return;
        prefab->GetTransform()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        spawner->GetTransform()->SetLocalScale(PartScale(part));
        spawner->GetTransform()->SetLocalRotation(
            EulerToQuaternion(Vector3f(0.0f, 0.0f, Number(part, "angle", 0.0f) * 0.01745329f)));
        m_Writer.Activate(spawner);
        if (auto* place = m_Writer.Script<Game::SpawnInPlace>(spawner))
            place->prefab = Wrapper<RadirEngine::GameObject>(prefab);
    }

    // A sign drawn as a quad with a material of its own, whose colour ("colours": style 0, style
    // 1) and texture (a square for style 0, a disc for style 1) the level's style picks.
    void BuildStyleSign(const Json& part)
    {
        const auto colours = part.find("colours");
        if (colours == part.end() || !colours->is_array() || colours->size() != 2)
            throw Error {"a style sign needs two 'colours' in " + part.dump()};
        const ColorRGBAf colourA = Colour(Json {{"c", (*colours)[0]}}, "c");
        const ColorRGBAf colourB = Colour(Json {{"c", (*colours)[1]}}, "c");
        Radir::GameObject* sign = Placed("Style sign", part);
        Radir::Material* material = CreateSampleSpriteMaterial(m_Writer, "Style sign", ColorRGBAf(1, 1, 1, 1));
        if (sign == nullptr || material == nullptr)
            return;
        const float size = Number(part, "size", 1.0f);
        sign->GetTransform()->SetLocalScale(Vector3f(size, size, 1.0f));
        MeshRenderer* renderer = DrawQuad(*sign, *material, "Style sign quad", kSceneryOrder);
        if (renderer == nullptr)
            return;
        m_Writer.Activate(sign);
        auto* colour = m_Writer.Script<Game::ColourByStyle>(sign);
        auto* texture = m_Writer.Script<Game::TextureByStyle>(sign);
        if (colour == nullptr || texture == nullptr)
            return;
        colour->colourA = RadirEngine::Color {colourA.r, colourA.g, colourA.b, 1.0f};
        colour->colourB = RadirEngine::Color {colourB.r, colourB.g, colourB.b, 1.0f};
        colour->targetMaterial = Wrapper<RadirEngine::Material>(material);
        texture->textureA = Wrapper<RadirEngine::Texture>(m_Context.square->GetRenderData().texture);
        texture->textureB = Wrapper<RadirEngine::Texture>(m_Context.circle->GetRenderData().texture);
        texture->rendererRef = Wrapper<RadirEngine::Renderer>(renderer);
    }

    // A unit quad of its own on the object, drawn through `material` at `order` (white vertex
    // colours: the sprite shader multiplies by them).
    MeshRenderer* DrawQuad(Radir::GameObject& holder, Radir::Material& material, const char* meshName, int16_t order)
    {
        Mesh* quad = m_Writer.Create<Mesh>();
        if (quad == nullptr)
            return nullptr;
        const Vector3f positions[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const ColorRGBA32 white[4]
            = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
        const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
        quad->SetName(meshName);
        quad->SetVertices(positions, 4);
        quad->SetUV(0, uvs, 4);
        quad->SetColors32(white, 4);
        if (!quad->SetTriangles(triangles, 6, 0))
            throw Error {std::string("the quad '") + meshName + "' could not be made"};
        m_Writer.Add(quad);
        MeshFilter* filter = m_Writer.Native<MeshFilter>(holder);
        MeshRenderer* renderer = m_Writer.Native<MeshRenderer>(holder);
        if (filter == nullptr || renderer == nullptr)
            return nullptr;
        filter->SetMesh(quad);
        renderer->SetMaterialCount(1);
        renderer->SetMaterialInstanceID(material.GetInstanceID(), 0);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // A framed mirror standing behind the level ("from", "to", "bottom" (-0.5, behind the
    // ground), "top", at depth "z"), facing the view: as the view draws it, `MirrorReflection`
    // renders the scene mirrored in its plane into the texture its glass shows, so the runner
    // passing in front of it rolls along in it too, further off. The glass is on the layer the
    // reflection leaves out.
    void BuildMirror(const Json& part)
    {
        const float from = Number(part, "from"), to = Number(part, "to");
        const float bottom = Number(part, "bottom", -0.5f), top = Number(part, "top");
        if (!(to > from) || !(top > bottom))
            throw Error {"a mirror needs 'to' past 'from' and 'top' above 'bottom' in " + part.dump()};
        const float x = (from + to) / 2.0f, y = (bottom + top) / 2.0f, z = Number(part, "z", 4.0f);
        const Json look = {{"width", to - from + 2.0f * kMirrorFrame}, {"height", top - bottom + 2.0f * kMirrorFrame}};
        Radir::GameObject* glass = m_Writer.Object("Mirror", x, y);
        ColorRGBAf tint = Colour(part, "colour", kGlassColour);
        tint.a = kGlassColour.a;
        Radir::Material* material = CreateSampleMirrorMaterial(m_Writer, tint);
        if (Shape("Mirror frame", look, x, y, z, nullptr, kMastColour, kMirrorOrder - 1) == nullptr || glass == nullptr
            || material == nullptr)
            return;
        glass->GetTransform()->SetLocalPosition(Vector3f(x, y, z));
        glass->GetTransform()->SetLocalScale(Vector3f(to - from, top - bottom, 1.0f));
        glass->SetLayer(Game::MirrorReflection::kMirrorLayer);
        MeshRenderer* renderer = DrawQuad(*glass, *material, "Mirror quad", kMirrorOrder);
        if (renderer == nullptr)
            return;
        m_Writer.Activate(glass);
        if (auto* mirror = m_Writer.Script<Game::MirrorReflection>(glass))
            mirror->mirrorRenderer = Wrapper<RadirEngine::Renderer>(renderer);
    }

    LevelSceneWriter& m_Writer;
    SampleSceneryContext& m_Context;
    std::vector<Game::StartupPool*> m_Pools;
    Radir::Material* m_Particle = nullptr;
    bool m_Meter = false;
};
} // namespace

bool IsSampleSceneryPart(const std::string& kind)
{
    return SceneryBuilder::Makers().count(kind) != 0;
}

bool BuildSampleLevelScenery(LevelSceneWriter& writer, SampleSceneryContext& context, const std::string& sceneName,
    std::string& error, const std::string& folder)
{
    if (context.square == nullptr || context.circle == nullptr || context.runner == nullptr
        || context.cameraRig == nullptr || context.camera == nullptr)
    {
        error = sceneName + ": the scenery needs the runner, the camera and the two sprites";
        return false;
    }
    return BuildFromSampleLevelDescription(
               folder, sceneName, error, [&](const Json& level) { SceneryBuilder(writer, context).Build(level); })
        && writer.ok();
}
