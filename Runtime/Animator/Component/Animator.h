#pragma once

#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/Animator/Component/AvatarPlayback.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Player/ObjectLinks/ObjectLinkList.h"

#include <cstdint>

class AnimationClip;
class AnimationPlayable;
class AnimatorControllerPlayable;
class RuntimeAnimatorController;
class Transform;
struct AnimationSetBindings;
struct JobArrayEntry;
struct AnimationSetClipMemory;
struct AvatarConstant;
struct AvatarFrameInput;
struct AvatarFrameOutput;
struct AvatarScratch;
struct AvatarState;
struct AvatarTransformBindings;
struct ControllerBindings;
struct SkeletonMatrixPose;
struct ValueArray;

// The avatar asset as a stored reference names it. No avatar asset class is loaded by this
// engine, so the reference never resolves: an Animator binds the default avatar constant unless
// the constant an avatar would hand it is given directly (SetAvatarConstant).
class Avatar
{
public:
    static constexpr const char* kClassName = "Avatar";
};

// Animates a game object hierarchy from a controller: a director player whose own controller
// playable (or a script-made graph) the director plays; its stage callbacks evaluate the graph on
// workers and write the pose and values back on the main thread.
//
// Threads: main thread, except the evaluation and pose jobs, which touch one Animator's records
// each while the main thread waits for their batch.
class Animator : public DirectorPlayer
{
    RADIR_OBJECT_CLASS(Animator, DirectorPlayer, 95)

public:
    enum CullingMode : int32_t
    {
        kCullAlwaysAnimate = 0,
        kCullUpdateTransforms = 1, // invisible: no process phase
        kCullCompletely = 2,
    };
    enum UpdateMode : int32_t
    {
        kUpdateNormal = 0,
        kUpdateAnimatePhysics = 1,
        kUpdateUnscaledTime = 2,
    };
    enum PhaseFlags : uint32_t
    {
        kPhaseRootMotion = 2,
        kPhaseIK = 4,
        kPhaseEvents = 8,
    };

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;
    static void InitializeClass();
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override { }
    void Reset() override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void GetStageCallbacks(dynamic_array<DirectorStageCallback>& callbacks) override;
    void OnGraphChanged(PlayableFrameInfo& frame, Playable* root, int port) override;
    DirectorTimeMode GetTimeMode() const override;
    void OnEngineShutdown() override;
    void SelectStage() override;
    virtual void OnTransformChanged(int mask);

    // Bindings (built lazily, dropped by any invalidation).
    void Rebind();
    bool EnsureBindings();
    void CreateBindings();
    void ClearBindings();
    void WriteValuesAndRestorePose();
    bool IsReady() const { return m_Bound != 0 && m_ControllerBindings != nullptr; }
    bool IsBound() const { return m_Bound != 0; }
    bool IsHumanoid() const { return m_Humanoid != 0; }
    Avatar* GetAvatar() const { return nullptr; }
    const AvatarConstant* GetAvatarConstant();
    // The constant `m_Avatar` would resolve to, owned by the caller and kept alive while bound;
    // null returns to the default one. Takes effect at the next binding.
    void SetAvatarConstant(const AvatarConstant* constant) { m_AvatarSource = constant; }
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    Transform* FindAvatarRoot();
    void SyncRootPlayable(Playable* playable);
    // The pose skinning reads; `toFree` is a temporary copy the caller frees with FreeGlobalSkeletonPose.
    const SkeletonMatrixPose* GetGlobalSkeletonPose(SkeletonMatrixPose*& toFree);
    static void FreeGlobalSkeletonPose(SkeletonMatrixPose* pose);

    // Visibility culling.
    void InitializeVisibilityCulling();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible != 0; }

    // Frame evaluation (stage callbacks and the script's manual update).
    static void PrepareStage(dynamic_array<DirectorStageEntry>& entries);
    static void ProcessStage(dynamic_array<DirectorStageEntry>& entries);
    static void RunStage(dynamic_array<DirectorStageEntry>& entries, bool prepare, bool process, bool manual);
    using DirectorPlayer::Update;
    void Update(float deltaTime);

    // Script parameters and direct state changes, fanned out to the graph's controller playables;
    // the answers are ParameterAccessStatus bits (the setters OR those of every playable).
    static int32_t StringToHash(const char* name);
    uint32_t SetFloat(int32_t id, float value);
    uint32_t SetBool(int32_t id, bool value);
    uint32_t GetBool(int32_t id, bool& value);
    uint32_t SetTrigger(int32_t id);
    uint32_t ResetTrigger(int32_t id);
    void SetLayerWeight(int32_t layer, float weight);
    using DirectorPlayer::Play;
    void Play(int32_t layer, int32_t stateNameHash, float normalizedTime);

    int32_t GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int32_t mode) { m_CullingMode = mode; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int32_t mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    uint32_t GetPhaseFlags() const { return m_PhaseFlags; }
    JobWaitHandle& GetSkinningFence() { return m_SkinningFence; }
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    AvatarState* GetAvatarState() const { return m_AvatarState; }
    AvatarFrameInput* GetAvatarFrameInput() const { return m_AvatarFrameInput; }
    AvatarFrameOutput* GetAvatarFrameOutput() const { return m_AvatarFrameOutput; }
    ControllerBindings* GetControllerBindings() const { return m_ControllerBindings; }
    AnimationSetBindings* GetAnimationSetBindings() const { return m_AnimationSetBindings; }
    AnimatorControllerPlayable* GetOwnControllerPlayable() const { return m_OwnControllerPlayable; }
    AnimationPlayable* GetRootPlayable() const { return m_RootPlayable; }
    const dynamic_array<int32_t>& GetCullingRenderers() const { return m_CullingRenderers; }
    const dynamic_array<AnimatorControllerPlayable*>& GetControllerPlayables() const { return m_ControllerPlayables; }
    const PlayableEvaluationContext& GetEvaluationContext() const { return m_EvaluationContext; }
    animrt::memory::AnimRuntimeAllocator& GetAllocator() { return m_Allocator; }
    const animrt::memory::ChainedAllocator& GetAvatarAllocator() const { return m_AvatarAllocator; }
    const animrt::memory::ChainedAllocator& GetBindingAllocator() const { return m_BindingAllocator; }
    // Recording: 0 off, 1 playback, 2 record (nothing in the engine switches it on by itself).
    AvatarPlayback& GetRecorder() { return m_Recorder; }
    void SetRecorderMode(int32_t mode) { m_RecorderMode = mode; }
    float GetPlaybackRemainder() const { return m_PlaybackRemainder; }

private:
    void CreateAvatarBindings(const AvatarConstant* constant);
    void ReleaseAvatarBindings();
    void BindController();
    void ReleaseControllerBindings();
    void ReleasePlayables();
    void AttachControllerPlayable();
    void UpdateEvaluationContext();
    void CollectControllerClips();
    void CollectRendererTargets();
    void DestroyOwnControllerPlayable();
    void RemoveCullingListeners();
    void OnRendererEvent(Object* renderer, int eventType);
    static void RendererEventCallback(void* userData, Object* object, int eventType);
    bool AnyCullingRendererVisible() const;
    bool HasRootMotionSource() const;

    // Fills the controller playable list when it is empty; false without a root playable.
    bool CollectControllerPlayablesOfRoot();

    // Frame steps.
    void SetDeltaTime(float deltaTime);
    // What the prepare walk left to the evaluation job: the frame input's delta and the pose flag.
    void SetDueFrameInput();
    // EnsureBindings' second half: the controller steps at the Animator's speed.
    void PassSpeedToController();
    // The frame input's step, read only when recording.
    void RecordFrame();
    void PlaybackSeek(float time);
    void UpdateController(float deltaTime);
    void EvaluateGraph();
    // Whether it wrote.
    bool WritePose();
    // WritePose's writes, whatever the scratch's flag.
    void WriteFramePose();
    // Whether the process stage's last pass writes the pose, rather than a pose job.
    bool WritesPoseWithValues() const;
    // The scratch's pose flag the first pass left to m_PoseDue.
    void SetDuePoseFlag();
    void PrefetchPoseTargets() const;
    // The game object's Transform, as the controller bindings hold it while they are bound.
    Transform& GetRootTransform() const;
    void WriteValues(bool poseJustWritten = false);
    void FireAnimationEvents();
    bool SendStateMachineMessages(uint32_t mask);
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    void SendOnAnimatorIK(int layer);
    void WriteOptimizedPose();
    bool HasIKPassOnLayer(int layer) const;
    static void EvaluateJob(void* animator);
    static void HumanPoseJob(void* animator);
    static void IKJob(void* animator);
    static void WritePoseJob(void* animator);
    // Consecutive entries of a stage's job array, run by one job.
    struct JobRun
    {
        const JobArrayEntry* first;
        uint32_t count;
    };
    static void RunJobBatch(JobArrayEntry* jobs, const dynamic_array<Animator*>& animators, JobFunc function);
    static void RunJobEntries(const JobArrayEntry* entries, uint32_t count);
    static void RunJobRun(void* run);
    // Asks for the cache lines a stage pass reads of this Animator, and of its frame records.
    void PrefetchStageFields() const;
    void PrefetchFrameRecords() const;
    // Both, and the frame output and avatar constant, for a job of this Animator.
    void PrefetchJobRecords() const;
    static void PrefetchAhead(Animator* const* animators, size_t count, size_t index);
    // The last pass's: PrefetchAhead's, then the bindings' records and the Transforms they name,
    // each a step before the next.
    static void PrefetchPoseAhead(Animator* const* animators, size_t count, size_t index);
    void PrefetchPoseRecords() const;
    void PrefetchLastPassRecords() const;
    static void PrefetchEntryAhead(const dynamic_array<DirectorStageEntry>& entries, size_t index);

    // What the stage passes read for every Animator sits together: a pass over many Animators
    // loads few cache lines of each (the order only matters for that).
    ControllerBindings* m_ControllerBindings = nullptr;
    uint8_t m_Bound = 0;
    uint8_t m_Visible = 0;
    uint8_t m_OwnsAvatarConstant = 0;
    uint8_t m_FireEvents = 1;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    // Whether the bound avatar constant has a human: every pass asks, and the constant's header
    // is a line of its own. Set and cleared with the avatar bindings.
    uint8_t m_Humanoid = 0;
    // Whether the bindings write the root's own curves, with root motion applied and without
    // (kRootCurves...): the root-motion pass asks every frame, the bindings once.
    enum : uint8_t
    {
        kRootCurvesWithMotion = 1,
        kRootCurvesWithoutMotion = 2,
    };
    uint8_t m_RootCurves = 0;
    // Set by the evaluation job when one of the graph's controllers has its first evaluation to
    // mark: the root-motion pass then need not visit every controller's state, cold by then.
    uint8_t m_FirstEvaluationDue = 0;
    // Set by the process stage's first pass for an Animator whose last pass writes its pose with
    // its values: its scratch's pose flag is set there, on lines that pass reads anyway, rather
    // than on one more line the first pass would meet cold. It belongs to the scratch it stands
    // for: a new or released scratch clears it.
    uint8_t m_PoseDue = 0;
    // Set by the prepare walk for an Animator whose frame input (m_DueDeltaTime) and pose flag its
    // evaluation job sets: they share a line the job writes anyway and the walk would meet cold.
    uint8_t m_FrameInputDue = 0;
    bool RootHasCurves() const
    {
        return (m_RootCurves & (m_ApplyRootMotion ? kRootCurvesWithMotion : kRootCurvesWithoutMotion)) != 0;
    }
    int32_t m_CullingMode = kCullAlwaysAnimate;
    int32_t m_UpdateMode = kUpdateNormal;
    int32_t m_RecorderMode = 0;
    // By pass: the prepare walk and the root-motion pass read from the base's fields up to the
    // skinning fence's group pointer (all the walk tests of the fence); the evaluation job and the
    // last pass read on to the controller playables; the evaluation job on to the context's end.
    uint32_t m_PhaseFlags = 0;
    float m_Speed = 1.0f;
    PPtr<RuntimeAnimatorController> m_Controller;
    float m_DueDeltaTime = 0.0f;
    AvatarFrameInput* m_AvatarFrameInput = nullptr;
    AvatarState* m_AvatarState = nullptr;
    AvatarScratch* m_AvatarScratch = nullptr;
    AnimationPlayable* m_RootPlayable = nullptr;
    AnimatorControllerPlayable* m_OwnControllerPlayable = nullptr;
    JobWaitHandle m_SkinningFence;
    AvatarFrameOutput* m_AvatarFrameOutput = nullptr;
    // The frame output's values while the controller is bound: the last pass writes them from
    // here without meeting the frame output's lines, cold by then, for the pointer alone.
    ValueArray* m_FrameValues = nullptr;
    AvatarConstant* m_AvatarConstant = nullptr;
    // Most graphs hold one controller playable: it is kept in the slot after the list, on the
    // Animator's own line, rather than in a block of its own that the evaluation job would meet
    // cold for every Animator.
    dynamic_array<AnimatorControllerPlayable*> m_ControllerPlayables {kMemAnimation};
    AnimatorControllerPlayable* m_ControllerPlayableSlot[1] {};
    dynamic_array<AnimationClipEventRange> m_PendingAnimationEvents;
    Vector3f m_DeltaPosition {0, 0, 0};
    Vector3f m_Velocity {0, 0, 0};
    Vector3f m_AngularVelocity {0, 0, 0};
    PlayableEvaluationContext m_EvaluationContext {};

    PPtr<Avatar> m_Avatar;
    AvatarTransformBindings* m_AvatarTransformBindings = nullptr;
    animrt::memory::AnimRuntimeAllocator m_Allocator {kMemAnimation};

    // Avatar binding set (its frame records above). Each set's records are made together and freed
    // together, and every frame walks most of them: apart on the heap (a heap that other objects
    // freed into) they cost a miss each with many Animators, in one block they share lines.
    animrt::memory::ChainedAllocator m_AvatarAllocator;
    const AvatarConstant* m_AvatarSource = nullptr;

    // Controller binding set (its bindings above, and the frame output's values and mask).
    animrt::memory::ChainedAllocator m_BindingAllocator;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    uint8_t m_OwnsAnimationSetBindings = 0; // built here from the graph's clips
    AnimationSetClipMemory* m_AnimationSetClipMemory = nullptr;

    dynamic_array<int32_t> m_CullingRenderers = dynamic_array<int32_t>(kMemDynamicArray);
    dynamic_array<int32_t> m_RendererTargets = dynamic_array<int32_t>(kMemDynamicArray);
    ObjectSingleLink m_AvatarLink;
    ObjectLinkList m_DependencyLinks {this};
    AvatarPlayback m_Recorder;
    float m_PlaybackRemainder = 0.0f;
    float m_PlaybackTime = 0.0f;
    bool m_AllowConstantClipSamplingOptimization = true;
    dynamic_array<AnimationClip*> m_ControllerClips {kMemDynamicArray};
};

template<class TransferFunction> void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", 0x800000);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", 0x800000);
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", 0x800000);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization", 0x800000);
    transfer.Align();
    // Older files said "animate physics" instead of naming the update mode; the old flag wins.
    if constexpr (requires { transfer.IsStoredVersionAtMost(2); })
    {
        if (transfer.IsStoredVersionAtMost(2))
        {
            bool animatePhysics = false;
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            m_UpdateMode = animatePhysics ? kUpdateAnimatePhysics : kUpdateNormal;
        }
    }
}
