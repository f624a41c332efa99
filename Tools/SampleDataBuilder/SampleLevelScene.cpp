#include "Tools/SampleDataBuilder/SampleLevelScene.h"

#include "Game/Flow/GameSessionManager.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/LevelReferences.h"
#include "Game/Flow/ScreenFader.h"
#include "Game/Flow/Screens/AreaTracker.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Flow/Sound/MusicChooser.h"
#include "Game/Flow/Sound/SessionAudio.h"
#include "Game/Flow/Sound/SoundBoard.h"
#include "Game/GameNames.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Camera/FovFromHorizontal.h"
#include "Game/Play/Camera/SmoothFollow.h"
#include "Game/Play/Character/ModeTint.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/Level/Checkpoint.h"
#include "Game/Play/Level/CheckpointTracker.h"
#include "Game/Play/Level/LayerTrigger.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/Level/ZoneFlagSensor.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Motion/SpeedBoost.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Pickups/BonusCollectible.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/Collectible.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Runner/CharacterSounds.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/Runner/SwitchBoost.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "Game/Play/TimeControl.h"
#include "Game/Services/Recording/LevelRecordingSession.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Texturing/Texture2D.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/SampleLevelEffects.h"
#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"
#include "Tools/SampleDataBuilder/SampleLevelScenery.h"
#include "Tools/SampleDataBuilder/SampleLevelUi.h"
#include "Tools/SampleDataBuilder/SampleRunnerEffects.h"
#include "Tools/SampleDataBuilder/SampleRunnerLook.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <algorithm>
#include <string>

namespace
{
constexpr float kFloorTop = 0.5f;
constexpr float kRunnerRadius = 0.25f;
constexpr float kRunnerY = kFloorTop + kRunnerRadius + 0.01f;
// About 7 units a second once the damping balances it.
constexpr float kRunnerAcceleration = 40.0f;
constexpr float kSky[4] = {0.45f, 0.7f, 0.9f, 1.0f};

struct LevelParts
{
    SampleLevelFrame frame;
    // The level's areas (null without any), which the HUD's area tracker follows.
    Game::AreaList* areas = nullptr;
    Radir::GameObject* runnerObject = nullptr;
    Game::JumpController* jump = nullptr;
    Game::ContactTracker* contacts = nullptr;
    Game::RunnerColourMode* colourMode = nullptr;
    Game::RunSpeedController* runSpeed = nullptr;
    Game::GameSessionManager* session = nullptr;
    Game::RunnerController* runner = nullptr;
    Rigidbody2D* runnerBody = nullptr;
    Game::CameraTargetFollower* follower = nullptr;
    Camera* camera = nullptr;
    Game::Shaker* shaker = nullptr;
    Radir::GameObject* cameraRig = nullptr;
    Radir::GameObject* cameraObject = nullptr;
    // The scene's object pool and the level's music, for the scenery.
    Game::ObjectPoolManager* pools = nullptr;
    AudioClip* music = nullptr;
    SampleLevelUi ui;
    // The runner's drawn disc, its boosts and the particles' material, for its effects.
    Radir::GameObject* runnerDisc = nullptr;
    Game::SwitchBoost* switchBoost = nullptr;
    Game::SpeedBoost* speedBoost = nullptr;
    Radir::Material* particle = nullptr;
    Radir::Material* ring = nullptr;
    Game::DebrisSpawner* debris = nullptr;
};

// The runner's colour in a mode: the mode's colour dimmed by its tint (or to `brightness`).
ColorRGBAf RunnerTint(const ColorRGBAf& mode, float brightness = kSampleRunnerBrightness)
{
    const RadirEngine::Color tint = Game::ModeTint::WithBrightness({mode.r, mode.g, mode.b, mode.a}, brightness);
    return ColorRGBAf(tint.r, tint.g, tint.b, tint.a);
}

// The debris: bits of the runner in its colours, a shade darker, so that the pieces a landing
// throws beside it read as pieces, not as part of its disc.
constexpr float kDebrisBrightness = 0.55f;

void BuildRunner(LevelSceneWriter& writer, Sprite& square, Sprite& circle, LevelParts& parts)
{
    Radir::GameObject* touchInput = writer.Object("Touch input", 0.0f, 0.0f);
    writer.Activate(touchInput);
    // The HUD's buttons sit in the strip the game's touches leave alone.
    if (auto* gestures = writer.Script<Game::TouchGestures>(touchInput))
        gestures->topMargin = kSampleHudStripHeight;
    Radir::GameObject* runner = writer.Object("Runner", parts.frame.startX, kRunnerY);
    Radir::GameObject* visible
        = runner != nullptr ? writer.Object("Runner body", 0.0f, 0.0f, runner->GetTransform()) : nullptr;
    Radir::GameObject* burst = writer.Object("Death burst", 0.0f, 0.0f);
    if (runner == nullptr || visible == nullptr || burst == nullptr)
        return;
    runner->SetLayer(kSampleRunnerLayer);
    parts.runnerBody = writer.Native<Rigidbody2D>(*runner);
    if (parts.runnerBody != nullptr)
    {
        parts.runnerBody->m_CollisionDetection = 1;
        parts.runnerBody->m_Constraints = Rigidbody2D::kFreezeRotation;
    }
    if (CircleCollider2D* circle = writer.Native<CircleCollider2D>(*runner))
        circle->m_Radius = kRunnerRadius;
    visible->GetTransform()->SetLocalScale(Vector3f(2.0f * kRunnerRadius, 2.0f * kRunnerRadius, 1.0f));
    writer.Activate(runner);
    writer.Activate(visible);
    writer.Activate(burst);

    // A script component is stored after those it refers to: a reference resolves when the load
    // has read its target already. The debris are bits of the runner: its own hues, which no
    // ground has.
    Game::DebrisSpawner* debris = BuildSampleDebris(writer, square, RunnerTint(kSampleMode1Colour, kDebrisBrightness),
        RunnerTint(kSampleMode2Colour, kDebrisBrightness), &parts.pools);
    auto* deathBurst = debris != nullptr ? writer.Script<Game::DeathBurst>(burst) : nullptr;
    Texture2D* ringTexture = CreateSampleRingTexture(writer.Session());
    if (ringTexture != nullptr)
        writer.Add(ringTexture);
    Radir::Material* particle = CreateSampleParticleMaterial(writer, circle);
    Radir::Material* ring
        = ringTexture != nullptr ? CreateSampleParticleMaterial(writer, *ringTexture, "Ring") : nullptr;
    if (deathBurst == nullptr || particle == nullptr || ring == nullptr
        || !BuildSampleLevelEffects(writer, *particle, *ring, *deathBurst))
        return;
    deathBurst->debris = debris;
    auto* colourMode = writer.Script<Game::RunnerColourMode>(runner);
    Radir::Material* modeMaterials[2] = {};
    if (colourMode != nullptr
        && !BuildSampleRunnerLook(writer, *visible, circle, colourMode, kSampleMode1Colour, kSampleMode2Colour, modeMaterials))
        return;
    auto* contacts = writer.Script<Game::ContactTracker>(runner);
    auto* runSpeed = writer.Script<Game::RunSpeedController>(runner);
    parts.jump = writer.Script<Game::JumpController>(runner);
    auto* zones = writer.Script<Game::ZoneFlagSensor>(runner);
    auto* boost = writer.Script<Game::SwitchBoost>(runner);
    parts.runner = writer.Script<Game::RunnerController>(runner);
    if (!writer.ok())
        return;
    colourMode->mode1Tag = Text(kSampleMode1Tag);
    colourMode->mode2Tag = Text(kSampleMode2Tag);
    colourMode->sharedTag = Text(kSampleSharedTag);
    contacts->castMask = Mask(kSampleGroundLayer);
    runSpeed->acceleration = kRunnerAcceleration;
    zones->layerMask = Mask(kSampleZoneLayer);
    boost->contacts = contacts;
    boost->runSpeed = runSpeed;
    boost->colourMode = colourMode;
    parts.runner->zoneSensor = zones;
    parts.runner->body = Wrapper<RadirEngine::GameObject>(visible);
    parts.runner->deathBurst = deathBurst;
    // The trail last: it refers to the runner's parts made above.
    BuildSampleColourTrail(writer, *particle, *runner,
        {parts.runnerBody, runner->GetTransform(), contacts, parts.jump, colourMode, modeMaterials[0],
            modeMaterials[1]});
    parts.runnerObject = runner;
    parts.runnerDisc = visible;
    parts.switchBoost = boost;
    parts.particle = particle;
    parts.ring = ring;
    parts.debris = debris;
    parts.contacts = contacts;
    parts.colourMode = colourMode;
    parts.runSpeed = runSpeed;
}

// The camera rig: the follower moves the rig, the shake holder under it shakes in the rig's plane
// (its local z stays 0), and the camera sits at the holder's origin.
void BuildCamera(LevelSceneWriter& writer, LevelParts& parts)
{
    Radir::GameObject* target = writer.Object("Camera target", parts.frame.startX, 1.0f);
    Radir::GameObject* rig = writer.Object("Camera rig", parts.frame.startX, 1.5f);
    Radir::GameObject* holder = rig != nullptr ? writer.Object("Camera shake", 0.0f, 0.0f, rig->GetTransform()) : nullptr;
    Radir::GameObject* cameraObject
        = holder != nullptr ? writer.Object("Main Camera", 0.0f, 0.0f, holder->GetTransform()) : nullptr;
    if (target == nullptr || cameraObject == nullptr)
        return;
    if (Rigidbody2D* body = writer.Native<Rigidbody2D>(*target))
    {
        body->m_GravityScale = 0.0f;
        body->m_IsKinematic = 1;
    }
    writer.Activate(target);
    rig->GetTransform()->SetLocalPosition(Vector3f(parts.frame.startX, 1.5f, -12.0f));
    cameraObject->SetTag(5);
    parts.camera = writer.Native<Camera>(*cameraObject);
    if (parts.camera != nullptr)
    {
        parts.camera->SetOrthographic(false);
        // 60 degrees across a 16:9 screen.
        parts.camera->SetFov(35.98f);
        parts.camera->SetClearFlags(Camera::kClearSolidColor);
        parts.camera->SetBackgroundColor(parts.frame.sky);
    }
    writer.Native<AudioListener>(*cameraObject);
    // The view keeps its 60 degrees across whatever the screen's shape.
    if (auto* fov = writer.Script<Game::FovFromHorizontal>(cameraObject))
        fov->horizontalFov = 60.0f;
    for (Radir::GameObject* active : {rig, holder, cameraObject})
        writer.Activate(active);
    parts.follower = writer.Script<Game::CameraTargetFollower>(target);
    auto* follow = writer.Script<Game::SmoothFollow>(rig);
    parts.shaker = writer.Script<Game::Shaker>(holder);
    if (!writer.ok())
        return;
    parts.follower->target = Wrapper<RadirEngine::Rigidbody2D>(parts.runnerBody);
    follow->target = Wrapper<RadirEngine::GameObject>(target);
    // Behind the level and a little above the runner, level with it across.
    follow->offset = RadirEngine::Vector3 {2.0f, 0.5f, -12.0f};
    follow->snapX = true;
    follow->snapZ = true;
    // The fade's shake runs on real time, through the slow motion.
    parts.shaker->useUnscaledTime = true;
    parts.shaker->curve = Ease(1.0f, 0.0f);
    parts.cameraRig = rig;
    parts.cameraObject = cameraObject;
}

void BuildSession(LevelSceneWriter& writer, LevelParts& parts)
{
    Radir::GameObject* layoutObject = writer.Object("Layout", 0.0f, 0.0f);
    Radir::GameObject* start = writer.Object("Start", parts.frame.startX, kRunnerY);
    Radir::GameObject* finish = writer.Object("Finish", parts.frame.finishX, 1.5f);
    Radir::GameObject* references = writer.Object("References", 0.0f, 0.0f);
    Radir::GameObject* session = writer.Object("Session", 0.0f, 0.0f);
    if (!writer.ok())
        return;
    finish->SetLayer(kSampleZoneLayer);
    if (BoxCollider2D* box = writer.Native<BoxCollider2D>(*finish))
    {
        box->m_Size = Vector2f(1.0f, 4.0f);
        box->m_IsTrigger = 1;
    }
    for (Radir::GameObject* active : {layoutObject, start, finish, references, session})
        writer.Activate(active);
    auto* trigger = writer.Script<Game::LayerTrigger>(finish);
    auto* layout = writer.Script<Game::LevelLayout>(layoutObject);
    writer.Script<Game::LevelPlayRequest>(layoutObject);
    auto* wired = writer.Script<Game::LevelReferences>(references);
    parts.session = writer.Script<Game::GameSessionManager>(session);
    // The run is recorded from the level's start to its results.
    auto* recorder = writer.Script<Game::LevelRecordingSession>(session);
    if (!writer.ok())
        return;
    recorder->session = parts.session;
    layout->startPoint = Wrapper<RadirEngine::Transform>(start->GetTransform());
    layout->finishTrigger = trigger;
    layout->startColourMode = parts.frame.startColourMode;
    layout->styleVariant = parts.frame.styleVariant;
    trigger->layerMask = Mask(kSampleRunnerLayer);
    wired->runner = parts.runner;
    wired->runnerBody = Wrapper<RadirEngine::Rigidbody2D>(parts.runnerBody);
    wired->cameraTarget = parts.follower;
    wired->levelCamera = Wrapper<RadirEngine::Camera>(parts.camera);
    wired->screenFader = parts.ui.fader;
    wired->finishSequence = parts.ui.finish;
    wired->finishTween = parts.ui.finishTween;
    wired->cameraShaker = parts.shaker;
}

// The HUD's area tracker over the level's areas, for a level that has any: it ramps the time
// scale to an area's and shows its hint. It finds the HUD, the runner and the clock as it starts.
void BuildAreaTracker(LevelSceneWriter& writer, LevelParts& parts)
{
    if (parts.areas == nullptr)
        return;
    Radir::GameObject* trackerObject = writer.Object("Area tracker", 0.0f, 0.0f);
    writer.Activate(trackerObject);
    if (auto* tracker = writer.Script<Game::AreaTracker>(trackerObject))
        tracker->areas = parts.areas;
}

// A clip of the tone file stored with the scene.
AudioClip* ToneClip(LevelSceneWriter& writer, SampleDataSession& session, const char* name, const SampleTone& tone,
    const SampleSoundBankRange& bank)
{
    AudioClip* clip = CreateSampleToneClip(session, name, tone, bank);
    if (clip != nullptr)
        writer.Add(clip);
    return clip;
}

// A source that plays only when a script asks: with no clip of its own, a play on awake would
// only complain.
AudioSource* QuietSource(LevelSceneWriter& writer, Radir::GameObject& gameObject)
{
    AudioSource* source = writer.Native<AudioSource>(gameObject);
    if (source != nullptr)
        source->SetPlayOnAwake(false);
    return source;
}

// A game object of its own with an audio source: the fading sounds and the step each set their
// source's volume and pitch, which must not touch the one-shot cues.
AudioSource* SourceObject(LevelSceneWriter& writer, const char* name, Transform* parent)
{
    Radir::GameObject* gameObject = writer.Object(name, 0.0f, 0.0f, parent);
    if (gameObject == nullptr)
        return nullptr;
    writer.Activate(gameObject);
    return QuietSource(writer, *gameObject);
}

// The level's sounds: the music chosen at start, the sound board with its one-shot source, the
// held whoosh, the boost loop and the rising step, the session's audio and the runner's wiring.
// Only the jump cues have a clip; the other cues stay silent.
void BuildSounds(LevelSceneWriter& writer, SampleDataSession& session, const std::vector<SampleSoundBankRange>& tones,
    LevelParts& parts)
{
    AudioClip* music = ToneClip(writer, session, "Level music", kSampleMusicTone, tones[kSampleToneMusic]);
    AudioClip* jump = ToneClip(writer, session, "Jump cue", kSampleJumpTone, tones[kSampleToneJump]);
    Radir::GameObject* boardObject = writer.Object("Sound board", 0.0f, 0.0f);
    Radir::GameObject* musicObject = writer.Object("Music", 0.0f, 0.0f);
    if (music == nullptr || jump == nullptr || !writer.ok())
        return;
    writer.Activate(boardObject);
    writer.Activate(musicObject);
    Transform* board = boardObject->GetTransform();
    AudioSource* effects = QuietSource(writer, *boardObject);
    AudioSource* held = SourceObject(writer, "Held sound", board);
    AudioSource* looping = SourceObject(writer, "Boost loop", board);
    AudioSource* step = SourceObject(writer, "Step sound", board);
    if (!writer.ok())
        return;
    looping->SetLoop(true);
    auto* heldSound = writer.Script<Game::HeldSound>(&held->GetGameObject());
    auto* loopingSound = writer.Script<Game::LoopingSound>(&looping->GetGameObject());
    auto* steppedSound = writer.Script<Game::SteppedPitchSound>(&step->GetGameObject());
    auto* soundBoard = writer.Script<Game::SoundBoard>(boardObject);
    auto* sessionAudio = writer.Script<Game::SessionAudio>(boardObject);
    auto* chooser = writer.Script<Game::MusicChooser>(musicObject);
    auto* relay = writer.Script<Game::AnimationEventRelay>(parts.runnerObject);
    auto* speedBoost = writer.Script<Game::SpeedBoost>(parts.runnerObject);
    auto* sounds = writer.Script<Game::CharacterSounds>(parts.runnerObject);
    if (!writer.ok())
        return;
    heldSound->source = Wrapper<RadirEngine::AudioSource>(held);
    loopingSound->source = Wrapper<RadirEngine::AudioSource>(looping);
    steppedSound->source = Wrapper<RadirEngine::AudioSource>(step);
    soundBoard->effectsSource = Wrapper<RadirEngine::AudioSource>(effects);
    soundBoard->heldSound = heldSound;
    soundBoard->loopingSound = loopingSound;
    soundBoard->steppedSound = steppedSound;
    for (RadirEngine::AudioClip** cue :
        {&soundBoard->jumpClip, &soundBoard->airJumpClip, &soundBoard->ungroundedJumpClip})
        *cue = Wrapper<RadirEngine::AudioClip>(jump);
    sessionAudio->session = parts.session;
    chooser->clips = managed::ArrayOf<RadirEngine::AudioClip*>::New(1);
    chooser->clips->Data()[0] = Wrapper<RadirEngine::AudioClip>(music);
    chooser->level = 1.0f;
    chooser->randomStart = false;
    speedBoost->runSpeed = parts.runSpeed;
    sounds->jump = parts.jump;
    sounds->stepRelay = relay;
    sounds->contacts = parts.contacts;
    sounds->colourMode = parts.colourMode;
    sounds->runner = parts.runner;
    sounds->speedBoost = speedBoost;
    parts.speedBoost = speedBoost;
    parts.music = music;
}
} // namespace

bool BuildSampleLevelScene(SampleDataSession& session, Sprite& sprite, Sprite& circle,
    const std::vector<SampleSoundBankRange>& tones, const std::string& sceneName, std::vector<WriteObjectEntry>& entries,
    const std::string& levels)
{
    if (GetMonoManagerPtr() == nullptr || !managed::Runtime::IsStarted() || tones.size() <= kSampleToneJump)
        return false;
    LevelSceneWriter writer(session, entries);
    LevelParts parts;
    std::string error;
    if (!ReadSampleLevelFrame(sceneName, parts.frame, error, levels))
    {
        RADIR_LOG_ERROR(("Sample data: " + error).c_str());
        return false;
    }
    // First: parts look the level's clock up as they awake.
    Radir::GameObject* time = writer.Object("Time", 0.0f, 0.0f);
    writer.Activate(time);
    writer.Script<Game::TimeControl>(time);
    BuildRunner(writer, sprite, circle, parts);
    if (writer.ok() && !BuildSampleLevelGeometry(writer, sprite, sceneName, parts.colourMode, parts.areas, error, levels))
    {
        RADIR_LOG_ERROR(("Sample data: " + (error.empty() ? sceneName + ": an object could not be made" : error)).c_str());
        return false;
    }
    if (writer.ok())
        BuildCamera(writer, parts);
    if (writer.ok() && !BuildSampleLevelUi(writer, circle, parts.frame.finishX, parts.ui))
        return false;
    if (writer.ok())
        BuildSession(writer, parts);
    if (writer.ok())
        BuildAreaTracker(writer, parts);
    if (writer.ok())
        BuildSounds(writer, session, tones, parts);
    // The scenery after the camera and the music it refers to.
    SampleSceneryContext scenery {&sprite, &circle, parts.runnerObject, parts.cameraRig, parts.cameraObject, parts.pools,
        parts.music};
    if (writer.ok() && !BuildSampleLevelScenery(writer, scenery, sceneName, error, levels))
    {
        RADIR_LOG_ERROR(("Sample data: " + error).c_str());
        return false;
    }
    // Last: the effects refer to the runner's parts and to its speed boost, made with the sounds.
    if (writer.ok()
        && !BuildSampleRunnerEffects(writer, *parts.particle, *parts.ring, circle,
            {parts.runnerObject, parts.runnerDisc, parts.runnerBody, parts.contacts, parts.jump, parts.colourMode,
                parts.runner, parts.speedBoost, parts.switchBoost, parts.debris}))
        return false;
    if (!writer.ok())
        return false;
    int64_t pathID = 100000;
    if (!AddSampleLevelManagers(session, entries, pathID))
        return false;
    writer.Finish();
    return true;
}
