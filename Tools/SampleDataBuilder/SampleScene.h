#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include <span>
#include <vector>

class RuntimeAnimatorController;
class SampleDataSession;
class Sprite;

// What a sample game object carries for 2D physics.
enum class SamplePhysics2D
{
    kNone,
    kGround, // a wide static box collider
    kCrate, // a rigid body with a unit box collider
};

// One game object of the sample scene: its name, the index of its parent in the node table (-1
// for a root), its local position and its 2D physics.
struct SampleSceneNode
{
    const char* name;
    int parent;
    Vector3f localPosition;
    SamplePhysics2D physics = SamplePhysics2D::kNone;
    bool drawsSprite = false; // a SpriteRenderer of the shared assets' sprite
    int16_t sortingOrder = 0;
    ColorRGBAf spriteColor {1.0f, 1.0f, 1.0f, 1.0f};
    bool emitsParticles = false; // a ParticleSystem with its renderer, its cone turned upwards
    bool animated = false; // an Animator playing the sway controller on its child
};

// The sample effect: a fixed seed, so every run draws the same frames, and a rate high enough
// that the first frame already shows particles.
inline constexpr uint32_t kSampleParticleSeed = 4242;
inline constexpr float kSampleParticleRate = 200.0f;

// The sample scene's game objects, parents before their children.
std::span<const SampleSceneNode> GetSampleSceneNodes();

inline constexpr const char* kSampleClipName = "Sine440";
// The main camera's solid background, whole bytes (51, 102, 153, 255) so a read-back matches
// exactly.
inline constexpr float kSampleCameraBackground[4] = {51.0f / 255.0f, 102.0f / 255.0f, 153.0f / 255.0f, 1.0f};
inline constexpr float kSampleCameraOrthographicSize = 5.0f;
// The second camera's background, when the scene has one.
inline constexpr float kSampleSideCameraBackground[4] = {153.0f / 255.0f, 51.0f / 255.0f, 102.0f / 255.0f, 1.0f};
inline constexpr float kSampleSideCameraDepth = -1.0f;

// The scene's cameras and the enemy's tint. The stored scene has one camera over the whole screen;
// tests vary them.
struct SampleSceneCameras
{
    // The main camera's normalized viewport rect: x, y, width, height.
    float mainViewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The main camera's background.
    float mainBackground[4] = {
        kSampleCameraBackground[0], kSampleCameraBackground[1], kSampleCameraBackground[2], kSampleCameraBackground[3]};
    // The "Enemy" sprite's tint; its stored tint when not set.
    bool overrideEnemyColor = false;
    ColorRGBAf enemyColor {1.0f, 1.0f, 1.0f, 1.0f};
    // A second orthographic camera "Side Camera" at the main camera's place, at depth
    // kSampleSideCameraDepth (so it draws first), clearing to kSampleSideCameraBackground.
    bool sideCamera = false;
    float sideViewport[4] = {0.5f, 0.0f, 0.5f, 1.0f};
};
inline constexpr float kSampleSourceVolume = 0.5f;
// Two of the values the scene stores in its script component's fields.
inline constexpr int32_t kSampleStoredScore = 42;
inline constexpr const char* kSampleStoredGreeting = "hello from the sample scene";
// The game's object pool on "World": one startup pool of the "Weapon" that only an explicit call
// creates (mode 2).
inline constexpr const char* kSamplePoolClassName = "ObjectPoolManager";
inline constexpr int32_t kSampleStartupPoolSize = 3;
inline constexpr int32_t kSampleStartupPoolMode = 2;

// Builds the scene (each node a game object with a Transform, plus the level managers this build
// has) into `entries`: the objects with the path ids they get in the level file. The first
// object, tagged "MainCamera", has an orthographic camera clearing to kSampleCameraBackground, an
// audio listener and a looping, play-on-awake audio source whose clip (in the
// level file too) is the bank at `clipBank` of the sound-bank file. False when an object could not
// be made. Nodes that draw the sprite get a SpriteRenderer of it with the default sprite material,
// their sorting order and their tint.
// The "Sparks" node's particle system is written only with `particleEffect`; the "Swing" node's
// Animator plays `sway` (none without one).
bool BuildSampleScene(SampleDataSession& session, const SampleSoundBankRange& clipBank, Sprite* sprite,
    RuntimeAnimatorController* sway, const SampleSceneCameras& cameras, bool particleEffect,
    std::vector<WriteObjectEntry>& entries);

// A scene file carries the per-scene managers: one of each this build has a class for, from
// `pathID` on.
bool AddSampleLevelManagers(SampleDataSession& session, std::vector<WriteObjectEntry>& entries, int64_t& pathID);
