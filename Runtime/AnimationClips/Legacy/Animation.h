/*
 * Declares a component that owns a list of animation states and turns them into one blended pose
 * per update. Playback calls change the states, UpdateAnimation advances them, and SampleAnimation
 * binds, sorts and blends. Work that can wait is noted in m_RebuildFlags and done at the next
 * sampling. m_States owns the states, while m_Queue and m_ActiveStates borrow pointers from it, so
 * removing a state must also deal with those two.
 */
#pragma once

#include "Runtime/AnimationClips/Legacy/AnimationState.h"
#include "Runtime/AnimationClips/Legacy/LegacyCurveBinding.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>
#include <type_traits>

class AnimationClip;
class Transform;

// The legacy animation component: one AnimationState per legacy clip of its list, played by
// fades, cross-fades and a queue, sampled onto the transforms, fields and materials at and below
// its game object, advanced from the animation update lists.
//
// Threads: main thread only.
class Animation : public Behaviour
{
    RADIR_OBJECT_CLASS(Animation, Behaviour, 111)

public:
    // IsStateInScope tests kStopAllLayers as a bit, while Play compares kQueueSameLayer as a whole
    // value.
    enum PlayMode : int32_t
    {
        kStopSameLayer = 0,
        kQueueSameLayer = 1,
        kStopAllLayers = 4,
    };
    enum CullingType : int32_t
    {
        kCullAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1,
    };
    // Each active state takes one bit of a curve's 32-bit activeStateMask, so this cannot grow
    // without widening the mask.
    static constexpr int kMaxActiveStates = 32;

    // A clone waiting to start. fadeLength is both the length of its fade-in and the remaining
    // time of the running states at which it starts.
    struct QueuedAnimation
    {
        int32_t playMode;
        int32_t reserved;
        float fadeLength;
        AnimationState* state;
    };

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override { }
    void Deactivate(Radir::DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // States and their clips.
    void BuildAnimationStates();
    AnimationState* FindStateByClip(AnimationClip* clip);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    AnimationClip* CheckLegacyClip(AnimationClip* clip);
    bool PlayDefaultAnimation(int32_t mode);

    // Playback.
    void Play(AnimationState& state, int32_t mode);
    void CrossFade(AnimationState& target, int32_t mode, bool stopQueued, float fadeLength);
    // Returns the clone that will play, or null when the state is not attached. The component owns
    // it and deletes it once it is marked for deletion, so callers must not delete it.
    AnimationState* QueueCrossFade(AnimationState& state, bool playNow, int32_t mode, float fadeLength);
    AnimationState* CloneForQueue(AnimationState& state);
    void StopAll();
    void UpdateAnimation(double globalTime);
    void SyncLayerTime(int32_t layer);
    // Sets mustSample when an entry starts and otherwise leaves it alone.
    void UpdateQueuedAnimations(bool& mustSample);

    // Sampling and binding.
    void SampleAnimation();
    // Returns false when the active array fills up before the end of m_States; SampleAnimation
    // then blends from the whole list instead.
    bool UpdateActiveStates();
    void RebuildBoundCurves();
    void ValidateBoundTargets();
    void ReleaseBoundCurves();

    // Culling.
    void RegisterRendererCallbacks();
    void OnRendererEvent(Object* renderer, int eventType);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }

    bool IsInUpdateList() const { return m_UpdateNode.IsInList(); }
    const dynamic_array<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const dynamic_array<AnimationState*>& GetStates() const { return m_States; }
    int GetActiveStateCount() const { return m_ActiveStateCount; }
    const dynamic_array<QueuedAnimation>& GetQueue() const { return m_Queue; }
    const dynamic_array<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    int32_t GetChannelMask() const { return m_ChannelMask; }
    ListNode<Animation>& GetUpdateNode() { return m_UpdateNode; }

    int32_t m_WrapMode = kWrapDefault;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kCullAlwaysAnimate;
    // This clip must also be in m_Animations, or PlayDefaultAnimation finds no state for it.
    PPtr<AnimationClip> m_Animation;
    dynamic_array<PPtr<AnimationClip>> m_Animations {kMemAnimation};
    // Layers whose enabled states UpdateAnimation holds at a common fraction of their length.
    // Transfer does not store them.
    dynamic_array<int32_t> m_SyncedLayers = dynamic_array<int32_t>(kMemAnimation);

private:
    static void RendererEventCallback(void* userData, Object* object, int eventType);
    void UnsubscribeRenderers();
    void SortStates();
    void BlendActiveStates();
    void BlendAllStates();
    void BlendAdditiveStates();
    void NotifyAnimatedTransforms();
    void DestroyStates();
    bool IsStateInScope(const AnimationState& state, const AnimationState& target, int32_t mode) const;

    // Starts false, so a component culled by its renderers stays unlisted until one is found
    // visible.
    bool m_Visible = false;
    // These transforms are told of the change once per sampling, after the silent writes.
    dynamic_array<Transform*> m_AnimatedTransforms {kMemAnimation};
    int32_t m_ChannelMask = 0;
    dynamic_array<Object*> m_Renderers {kMemAnimation};
    dynamic_array<BoundCurve> m_BoundCurves {kMemAnimation};
    dynamic_array<AnimationState*> m_States {kMemAnimation};
    // The first m_ActiveStateCount entries are valid, in m_States order; entry k matches bit k of
    // the curve masks.
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    // Set to 0 whenever the states are re-sorted or deleted, which makes UpdateActiveStates
    // compute the masks again.
    int m_ActiveStateCount = 0;
    uint32_t m_RebuildFlags = 0;
    ListNode<Animation> m_UpdateNode;
    dynamic_array<QueuedAnimation> m_Queue {kMemAnimation};
};

template<class TransferFunction> void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", 0x800);
    transfer.Transfer(m_Animations, "m_Animations", 0x800);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    // Version 2 kept the culling choice as one flag; a stored culling type still overrides it.
    if constexpr (requires { transfer.IsStoredVersion(2); })
    {
        if (transfer.IsStoredVersion(2))
        {
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            m_CullingType = onlyIfVisible ? kCullBasedOnRenderers : kCullAlwaysAnimate;
        }
    }
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 0x800);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // Two one-byte flags come before this; the padding belongs to the stored layout and must stay
    // in this position.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::kIsReading)
    {
        // Stored values 2 and 3 have no enumerator here. They are folded into
        // kCullBasedOnRenderers so that the equality tests on the culling type recognise them.
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCullBasedOnRenderers;
    }
}
