#include "Tools/SampleDataBuilder/SampleScene.h"

#include "Game/GameNames.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleScripts/SampleBehaviour.h"
#include "Tools/SampleDataBuilder/SampleScripts/SampleScripts.h"

#include <cstring>

namespace
{
constexpr SampleSceneNode kNodes[] = {
    {"Main Camera", -1, Vector3f(0, 1, -10)},
    {"World", -1, Vector3f(0, 0, 0)},
    {"Ground", 1, Vector3f(0, -1, 0), SamplePhysics2D::kGround},
    {"Player", 1, Vector3f(-2, 0, 0), SamplePhysics2D::kNone, true},
    // Behind the player but above it by sorting order, tinted.
    {"Weapon", 3, Vector3f(0.5f, 0.25f, 1), SamplePhysics2D::kNone, true, 1, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f)},
    // Half transparent.
    {"Enemy", 1, Vector3f(1.5f, 0, 0), SamplePhysics2D::kNone, true, 0, ColorRGBAf(1.0f, 1.0f, 1.0f, 0.5f)},
    {"Crate A", 1, Vector3f(-1, 2, 0), SamplePhysics2D::kCrate, true},
    {"Crate B", 1, Vector3f(-0.6f, 3.5f, 0), SamplePhysics2D::kCrate, true},
    {"Crate C", 1, Vector3f(-1.2f, 5, 0), SamplePhysics2D::kCrate, true},
    // Clear of the sprites and of the pixels the frame checks read.
    {"Sparks", 1, Vector3f(1.6f, 2.5f, 0), SamplePhysics2D::kNone, false, 0, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), true},
    // Near the top, above what the frame checks read; its child sways from side to side.
    {"Swing", 1, Vector3f(0, 4.2f, 0), SamplePhysics2D::kNone, false, 0, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), false,
        true},
    {"Swayer", 10, Vector3f(0, 0, 0), SamplePhysics2D::kNone, true},
};

// The components of a node's 2D physics, attached before the game object is activated.
bool AddSamplePhysics2D(SampleDataSession& session, Radir::GameObject& gameObject, SamplePhysics2D physics,
    std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    if (physics == SamplePhysics2D::kNone)
        return true;
    if (physics == SamplePhysics2D::kCrate)
    {
        Rigidbody2D* body = session.Create<Rigidbody2D>();
        if (body == nullptr)
            return false;
        gameObject.AttachComponent(*body);
        entries.push_back({body, pathID++});
    }
    BoxCollider2D* box = session.Create<BoxCollider2D>();
    if (box == nullptr)
        return false;
    if (physics == SamplePhysics2D::kGround)
        box->m_Size = Vector2f(20.0f, 1.0f);
    gameObject.AttachComponent(*box);
    entries.push_back({box, pathID++});
    return true;
}
} // namespace

namespace
{
// One material slot with the default sprite material ("Sprites-Default.mat").
bool AddSampleSpriteRenderer(SampleDataSession& session, Radir::GameObject& gameObject, Sprite& sprite,
    const SampleSceneNode& node, std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    SpriteRenderer* renderer = session.Create<SpriteRenderer>();
    if (renderer == nullptr)
        return false;
    gameObject.AttachComponent(*renderer);
    renderer->SetMaterialCount(1);
    renderer->SetMaterialInstanceID(SpriteRenderer::GetDefaultMaterialInstanceID(), 0);
    renderer->SetSprite(sprite.GetInstanceID());
    renderer->SetSortingOrder(node.sortingOrder);
    renderer->SetColor(node.spriteColor);
    entries.push_back({renderer, pathID++});
    return true;
}
} // namespace

namespace
{
// Cone shape and rate over time as a new system has them; the renderer draws with the sprite
// material.
bool AddSampleParticles(SampleDataSession& session, Radir::GameObject& gameObject, Transform& transform,
    std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    ParticleSystem* system = session.Create<ParticleSystem>();
    ParticleSystemRenderer* renderer = session.Create<ParticleSystemRenderer>();
    if (system == nullptr || renderer == nullptr)
        return false;
    gameObject.AttachComponent(*system);
    gameObject.AttachComponent(*renderer);
    transform.SetLocalEulerAngles(Vector3f(-90.0f, 0.0f, 0.0f), kOrderZXY);
    system->GetParameters().randomSeed = kSampleParticleSeed;
    system->GetEmissionModule().rate.scalar = kSampleParticleRate;
    system->GetInitialModule().startSize.scalar = 0.3f;
    system->GetInitialModule().startLifetime.scalar = 1.0f;
    system->GetInitialModule().startSpeed.scalar = 2.0f;
    system->GetShapeModule().radius = 0.5f;
    renderer->SetMaterialCount(1);
    renderer->SetMaterialInstanceID(SpriteRenderer::GetDefaultMaterialInstanceID(), 0);
    entries.push_back({system, pathID++});
    entries.push_back({renderer, pathID++});
    return true;
}

// The Animator is added after its children exist: it binds when the scene is awake.
bool AddSampleAnimator(SampleDataSession& session, Radir::GameObject& gameObject, RuntimeAnimatorController& controller,
    std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    Animator* animator = session.Create<Animator>();
    if (animator == nullptr)
        return false;
    gameObject.AttachComponent(*animator);
    animator->SetRuntimeAnimatorController(&controller);
    entries.push_back({animator, pathID++});
    return true;
}

// The camera hears the scene and plays the looping sine from the stereo bank.
bool AddSampleSceneAudio(SampleDataSession& session, Radir::GameObject& camera, const SampleSoundBankRange& bank,
    std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    AudioClip* clip = session.Create<AudioClip>();
    AudioListener* listener = session.Create<AudioListener>();
    AudioSource* source = session.Create<AudioSource>();
    if (clip == nullptr || listener == nullptr || source == nullptr)
        return false;
    clip->SetName(kSampleClipName);
    clip->m_Frequency = kSampleSoundBankRate;
    clip->m_Channels = 2;
    clip->m_BitsPerSample = 16;
    clip->m_Length = 1.0f;
    clip->m_LoadType = SampleClip::kDecompressOnLoad;
    clip->m_Resource.m_Source = kSampleSoundBankFile;
    clip->m_Resource.m_Offset = bank.offset;
    clip->m_Resource.m_Size = bank.size;
    camera.AttachComponent(*listener);
    camera.AttachComponent(*source);
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(kSampleSourceVolume);
    source->SetPlayOnAwake(true);
    entries.push_back({listener, pathID++});
    entries.push_back({source, pathID++});
    entries.push_back({clip, pathID++});
    return true;
}
} // namespace

namespace
{
// The scene's main camera: orthographic, clearing to a solid colour, tagged "MainCamera" (tag 5).
Camera* AddSampleCamera(SampleDataSession& session, Radir::GameObject& gameObject, const float (&background)[4],
    const float (&viewport)[4], std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    Camera* camera = session.Create<Camera>();
    if (camera == nullptr)
        return nullptr;
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kSampleCameraOrthographicSize);
    camera->SetClearFlags(Camera::kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(background[0], background[1], background[2], background[3]));
    camera->SetNormalizedViewportRect(Rectf(viewport[0], viewport[1], viewport[2], viewport[3]));
    gameObject.AttachComponent(*camera);
    entries.push_back({camera, pathID++});
    return camera;
}

// The optional second camera: a root game object of its own at the main camera's position.
bool AddSampleSideCamera(SampleDataSession& session, const Transform& mainCamera, const SampleSceneCameras& cameras,
    std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    Radir::GameObject* gameObject = session.Create<Radir::GameObject>();
    Transform* transform = session.Create<Transform>();
    if (gameObject == nullptr || transform == nullptr)
        return false;
    gameObject->SetName("Side Camera");
    gameObject->AttachComponent(*transform);
    transform->SetLocalPosition(mainCamera.GetLocalPosition());
    entries.push_back({gameObject, pathID++});
    entries.push_back({transform, pathID++});
    Camera* camera
        = AddSampleCamera(session, *gameObject, kSampleSideCameraBackground, cameras.sideViewport, entries, pathID);
    if (camera == nullptr)
        return false;
    camera->SetDepth(kSampleSideCameraDepth);
    gameObject->Activate();
    return true;
}

// A script asset naming one class of a script image (the sample's or the game's), which the player binds when it
// loads the scene.
MonoScript* AddSampleScriptAsset(SampleDataSession& session, const char* className, const char* imageName,
    std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    MonoScript* script = session.Create<MonoScript>();
    if (script == nullptr)
        return nullptr;
    script->SetName(className);
    script->Init(CoreString(), className, "", imageName, false);
    entries.push_back({script, pathID++});
    return script;
}

// With the scripting runtime running the component is bound, so that the engine's writer stores
// its fields as a reader that finds the class expects them; without it only the reference is kept.
MonoBehaviour* AddSampleScriptComponent(SampleDataSession& session, Radir::GameObject& gameObject,
    MonoScript& script, std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    MonoBehaviour* behaviour = session.Create<MonoBehaviour>();
    if (behaviour == nullptr)
        return nullptr;
    gameObject.AttachComponent(*behaviour);
    if (GetMonoManagerPtr() != nullptr && managed::Runtime::IsStarted())
    {
        script.RebuildScriptCache();
        behaviour->SetScript(PPtr<MonoScript>(&script));
    }
    else
        behaviour->SetScriptReference(PPtr<MonoScript>(&script));
    entries.push_back({behaviour, pathID++});
    return behaviour;
}

// What the scene stores in the sample behaviour's fields, written by the engine's script-field
// writer when the builder runs the scripting runtime.
void FillSampleBehaviourFields(MonoBehaviour& behaviour, Transform& weapon)
{
    auto* sample = static_cast<SampleBehaviour*>(static_cast<void*>(behaviour.GetInstance()));
    if (sample == nullptr)
        return;
    sample->score = kSampleStoredScore;
    sample->greeting = managed::String::NewFromUTF8(kSampleStoredGreeting);
    sample->spawnOffset = {1.0f, 2.0f, 3.0f};
    sample->weapon = static_cast<RadirEngine::Transform*>(static_cast<void*>(GetManagedWrapper(&weapon)));
    sample->waypoints = managed::List<int32_t>::New();
    for (int32_t waypoint : {3, 5, 8})
        sample->waypoints->Add(waypoint);
}

// The game's object pool as a level holds it, with one startup pool of the weapon that only an
// explicit call creates: the player reads the stored fields back and nothing else changes.
void FillSamplePoolFields(MonoBehaviour& behaviour, Radir::GameObject& prefab)
{
    auto* manager = static_cast<Game::ObjectPoolManager*>(static_cast<void*>(behaviour.GetInstance()));
    if (manager == nullptr)
        return;
    auto* pool = managed::New<Game::StartupPool>();
    pool->size = kSampleStartupPoolSize;
    pool->prefab = static_cast<RadirEngine::GameObject*>(static_cast<void*>(GetManagedWrapper(&prefab)));
    manager->startupPoolMode = kSampleStartupPoolMode;
    manager->startupPools = managed::ArrayOf<Game::StartupPool*>::New(1);
    manager->startupPools->Data()[0] = pool;
}

// The player carries the sample behaviour (with its stored fields when the scripting runtime
// runs); every crate a crate behaviour. The script assets come first in the file, so that a
// behaviour read after them finds its class and reads its fields.
bool AddSampleSceneScripts(SampleDataSession& session, const std::vector<Transform*>& transforms,
    std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    MonoScript* sample = AddSampleScriptAsset(session, kSampleBehaviourClassName, kSampleScriptsImageName, entries, pathID);
    MonoScript* crate = AddSampleScriptAsset(session, kCrateBehaviourClassName, kSampleScriptsImageName, entries, pathID);
    MonoScript* pools = AddSampleScriptAsset(session, kSamplePoolClassName, kGameImageName, entries, pathID);
    if (sample == nullptr || crate == nullptr || pools == nullptr)
        return false;
    MonoBehaviour* player = AddSampleScriptComponent(session, transforms[3]->GetGameObject(), *sample, entries, pathID);
    if (player == nullptr)
        return false;
    FillSampleBehaviourFields(*player, *transforms[4]);
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        if (kNodes[i].physics == SamplePhysics2D::kCrate
            && AddSampleScriptComponent(session, transforms[i]->GetGameObject(), *crate, entries, pathID) == nullptr)
            return false;
    }
    MonoBehaviour* poolManager = AddSampleScriptComponent(session, transforms[1]->GetGameObject(), *pools, entries, pathID);
    if (poolManager == nullptr)
        return false;
    FillSamplePoolFields(*poolManager, transforms[4]->GetGameObject());
    return true;
}
} // namespace

std::span<const SampleSceneNode> GetSampleSceneNodes()
{
    return kNodes;
}

bool BuildSampleScene(SampleDataSession& session, const SampleSoundBankRange& clipBank, Sprite* sprite,
    RuntimeAnimatorController* sway, const SampleSceneCameras& cameras, bool particleEffect,
    std::vector<WriteObjectEntry>& entries)
{
    std::vector<Transform*> transforms;
    int64_t pathID = 1;
    for (const SampleSceneNode& node : kNodes)
    {
        Radir::GameObject* gameObject = session.Create<Radir::GameObject>();
        Transform* transform = session.Create<Transform>();
        if (gameObject == nullptr || transform == nullptr)
            return false;
        gameObject->SetName(node.name);
        gameObject->AttachComponent(*transform);
        transform->SetLocalPosition(node.localPosition);
        if (node.parent >= 0)
            transform->SetParent(transforms[size_t(node.parent)], kSetParentKeepLocalPose);
        transforms.push_back(transform);
        entries.push_back({gameObject, pathID++});
        entries.push_back({transform, pathID++});
        if (!AddSamplePhysics2D(session, *gameObject, node.physics, entries, pathID))
            return false;
        SampleSceneNode drawn = node;
        if (cameras.overrideEnemyColor && std::strcmp(node.name, "Enemy") == 0)
            drawn.spriteColor = cameras.enemyColor;
        if (node.drawsSprite && sprite != nullptr
            && !AddSampleSpriteRenderer(session, *gameObject, *sprite, drawn, entries, pathID))
            return false;
        if (node.emitsParticles && particleEffect
            && !AddSampleParticles(session, *gameObject, *transform, entries, pathID))
            return false;
        if (node.animated && sway != nullptr && !AddSampleAnimator(session, *gameObject, *sway, entries, pathID))
            return false;
        gameObject->Activate();
    }
    transforms[0]->GetGameObject().SetTag(5);
    if (AddSampleCamera(
            session, transforms[0]->GetGameObject(), cameras.mainBackground, cameras.mainViewport, entries, pathID)
        == nullptr)
        return false;
    if (!AddSampleSceneAudio(session, transforms[0]->GetGameObject(), clipBank, entries, pathID))
        return false;
    if (!AddSampleSceneScripts(session, transforms, entries, pathID))
        return false;
    if (cameras.sideCamera && !AddSampleSideCamera(session, *transforms[0], cameras, entries, pathID))
        return false;

    return AddSampleLevelManagers(session, entries, pathID);
}

bool AddSampleLevelManagers(SampleDataSession& session, std::vector<WriteObjectEntry>& entries, int64_t& pathID)
{
    for (int slot = kLevelManagerSlotBegin; slot < kManagerSlotCount; ++slot)
    {
        const int classID = Object::ClassIDOf(GetGameManagerSlotClassName(slot));
        const ClassRegistryEntry* info = Object::GetClassInfo(classID);
        if (info == nullptr || info->isAbstract)
            continue;
        Object* manager = session.Create(classID);
        if (manager == nullptr)
            return false;
        entries.push_back({manager, pathID++});
    }
    return true;
}
