/*
 * Builds the drawn part of a pickup and the motion it plays when collected. Both entry points
 * share the same steps: a sprite child is hung below the pickup, and a legacy clip that moves only
 * this child is made and given to an Animation component. For a pickup played from code the
 * component sits on the pickup and starts disabled; for a bonus it sits on a second copy of the
 * look, which an animator swaps in.
 */
#include "Tools/SampleDataBuilder/SamplePickupLook.h"

#include "Game/Play/Pickups/BonusCollectible.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleRunnerLook.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"

namespace
{
// The bonus pickup's second copy of the look, the one that carries the motion. The animator finds
// it by this name.
constexpr const char* kPopName = "Pop";

// Drawn over the level's objects (1), under the runner (2).
Radir::GameObject* Look(
    LevelSceneWriter& writer, Radir::GameObject& pickup, const char* name, Sprite& sprite, const ColorRGBAf& colour)
{
    Radir::GameObject* look = writer.Object(name, 0.0f, 0.0f, pickup.GetTransform());
    if (look == nullptr
        || AddSampleSpriteRenderer(writer, *look, sprite, SpriteRenderer::GetDefaultMaterialInstanceID(), colour, 1)
            == nullptr)
        return nullptr;
    return look;
}

// The motion on `path` below the animated object, in the pickup's own units: up by most of its
// size while it swells by half, then down to nothing.
AnimationClip* CollectClip(LevelSceneWriter& writer, const char* path)
{
    // The scale goes from 1 to 1.5 at 0.1 seconds and to 0 at the end, while the position climbs
    // evenly to 0.8 over the whole time. The depth scale stays 1.
    AnimationClip* clip = writer.Create<AnimationClip>();
    if (clip == nullptr)
        return nullptr;
    clip->SetName("Collect");
    clip->m_Legacy = true;
    // Played once, not looped, so the look does not come back after it has shrunk.
    clip->m_WrapMode = kWrapOnce;
    constexpr float kSwell = 0.1f;
    constexpr float kEnd = kSamplePickupCollectSeconds;
    Vector3Curve scale;
    scale.path = path;
    scale.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(1.0f, 1.0f, 1.0f)));
    scale.curve.AddKey(KeyframeTpl<Vector3f>(kSwell, Vector3f(1.5f, 1.5f, 1.0f)));
    scale.curve.AddKey(KeyframeTpl<Vector3f>(kEnd, Vector3f(0.0f, 0.0f, 1.0f)));
    Vector3Curve position;
    position.path = path;
    position.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0.0f, 0.0f, 0.0f)));
    position.curve.AddKey(KeyframeTpl<Vector3f>(kEnd, Vector3f(0.0f, 0.8f, 0.0f)));
    clip->m_ScaleCurves.push_back(scale);
    clip->m_PositionCurves.push_back(position);
    writer.Add(clip);
    return clip;
}

// The path is relative to the object that gets the component: the child's name when that is the
// pickup, empty when the component sits on the drawn object itself.
Animation* CollectAnimation(LevelSceneWriter& writer, Radir::GameObject& animated, const char* path, bool automatic)
{
    AnimationClip* clip = CollectClip(writer, path);
    Animation* animation = clip != nullptr ? writer.Native<Animation>(animated) : nullptr;
    if (animation == nullptr)
        return nullptr;
    animation->m_Animation = PPtr<AnimationClip>(clip);
    animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
    animation->m_PlayAutomatically = automatic;
    return animation;
}
} // namespace

Animation* BuildSamplePickupCollectMotion(
    LevelSceneWriter& writer, Radir::GameObject& pickup, Sprite& sprite, const ColorRGBAf& colour)
{
    Radir::GameObject* look = Look(writer, pickup, kSamplePickupLookName, sprite, colour);
    if (look == nullptr)
        return nullptr;
    // Only an activated look is visible in the stored scene; the bonus pickup's second copy skips
    // this step.
    writer.Activate(look);
    Animation* animation = CollectAnimation(writer, pickup, kSamplePickupLookName, false);
    if (animation != nullptr)
        animation->SetEnabled(false);
    return animation;
}

bool BuildSampleBonusCollectMotion(
    LevelSceneWriter& writer, Radir::GameObject& pickup, Sprite& sprite, const ColorRGBAf& colour)
{
    Radir::GameObject* look = Look(writer, pickup, kSamplePickupLookName, sprite, colour);
    Radir::GameObject* pop = Look(writer, pickup, kPopName, sprite, colour);
    // The empty path aims the clip at "Pop" itself, and automatic play starts it once that object
    // becomes active, so the animator needs to do no more than show it.
    if (look == nullptr || pop == nullptr || CollectAnimation(writer, *pop, "", true) == nullptr)
        return false;
    writer.Activate(look);
    // Stored inactive: its motion plays as the animator shows it.
    return BuildSampleTriggerAnimator(writer, pickup, {kSamplePickupLookName, kPopName},
               {{nullptr, {true, false}}, {Game::BonusCollectible::kCollectTrigger, {false, true}}}, {}, "DestroySelf")
        != nullptr;
}
