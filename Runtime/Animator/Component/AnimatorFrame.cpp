#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Binding/AnimatorBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Constants/LayerConstant.h"
#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/StateMachineRecords.h"
#include "Runtime/AnimationCore/Evaluation/XformMath.h"
#include "Runtime/AnimationCore/Human/AvatarSteps.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/AnimationCore/Records/SkeletonPoseValues.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"

#include <algorithm>
#include <atomic>

namespace
{
// Up to this many Animators per stage the job array stays on the stack.
constexpr size_t kStackJobCount = 124;
constexpr uint32_t kMessageEnter = 1;
constexpr uint32_t kMessageExit = 2;
constexpr uint32_t kMessageUpdate = 4;
constexpr uint32_t kMessageMove = 8;
constexpr uint32_t kInterestAnimatorMove = 0x40;
// How many Animators ahead a stage pass asks for an Animator's own lines; its frame records are
// asked for one Animator ahead, once the Animator's pointers to them have arrived.
constexpr size_t kPrefetchDistance = 4;

// Set by an evaluation job that leaves its Animator with events to fire. Without any, and without
// behaviours, the events pass has nothing to do: with many Animators it would only meet each one's
// lines cold again.
std::atomic<bool> s_AnimationEventsPending {false};

using AnimatorList = dynamic_array<Animator*>;

// Clears a phase bit on every exit, a throwing script callback included.
struct PhaseScope
{
    PhaseScope(uint32_t& flags, uint32_t bit)
        : flags(flags)
        , bit(bit)
    {
        flags |= bit;
    }
    ~PhaseScope() { flags &= ~bit; }
    uint32_t& flags;
    uint32_t bit;
};

// A phase's list of Animators: up to kStackJobCount of them on the stack, as the job array (a
// frame of few Animators then allocates nothing), else a temporary allocation.
struct StageAnimatorList
{
    explicit StageAnimatorList(size_t count)
    {
        list.assign_external(storage, storage + kStackJobCount);
        list.clear();
        list.reserve(count);
    }
    Animator* storage[kStackJobCount];
    AnimatorList list {kMemTempAlloc};
};

struct DestroyForbiddenScope
{
    DestroyForbiddenScope() { SetImmediateDestroyForbidden(1); }
    ~DestroyForbiddenScope() { SetImmediateDestroyForbidden(0); }
};

// Below this many Animators a job costs its hand-off to a worker (the job records, the
// Animators' lines moving between processors) more than it saves.
constexpr uint64_t kMinAnimatorsPerJob = 16;

animrt::math::float4 Float4(const Vector3f& v, float w)
{
    return {v.x, v.y, v.z, w};
}

Vector3f ToVector3(const animrt::math::float4& v)
{
    return Vector3f {v.x, v.y, v.z};
}

RadirEngine::AnimatorStateInfo ToScriptStateInfo(const AnimatorStateInfoRecord& record)
{
    RadirEngine::AnimatorStateInfo info {};
    info.m_Name = int32_t(record.nameID);
    info.m_Path = int32_t(record.pathID);
    info.m_FullPath = int32_t(record.fullPathID);
    info.m_NormalizedTime = record.normalizedTime;
    info.m_Length = record.length;
    info.m_Speed = record.speed;
    info.m_SpeedMultiplier = record.speedMultiplier;
    info.m_Tag = int32_t(record.tagID);
    info.m_Loop = record.loop;
    return info;
}
} // namespace

// With many Animators every stage pass reads each one's lines and records cold, and they lie
// apart on the heap: one miss after the other per Animator. Asking ahead lets them overlap the
// work on the Animators before.
void Animator::PrefetchStageFields() const
{
    // Not the record's first line: the passes read none of the object header, only the base's game
    // object and enabled flag just before the Animator's own fields.
    __builtin_prefetch(reinterpret_cast<const char*>(&m_ControllerBindings) - 3 * sizeof(void*));
    __builtin_prefetch(&m_ControllerBindings);
    __builtin_prefetch(&m_PhaseFlags);
    __builtin_prefetch(&m_AvatarFrameOutput);
    KeepPrefetches();
}

void Animator::PrefetchFrameRecords() const
{
    __builtin_prefetch(GetGameObjectPtr());
    __builtin_prefetch(m_ControllerBindings);
    __builtin_prefetch(m_AvatarState);
    __builtin_prefetch(m_AvatarFrameInput);
    __builtin_prefetch(m_AvatarScratch);
    __builtin_prefetch(m_OwnControllerPlayable);
    KeepPrefetches();
}

// A job meets its Animator's records on lines the main thread or another worker wrote last; the
// pointers to them arrive together, then the records are asked for together.
void Animator::PrefetchJobRecords() const
{
    PrefetchStageFields();
    PrefetchFrameRecords();
    // The job's own lines of the Animator, which the stage passes do not read.
    __builtin_prefetch(&m_PendingAnimationEvents);
    __builtin_prefetch(&m_EvaluationContext);
    __builtin_prefetch(m_AvatarFrameOutput);
    __builtin_prefetch(m_AvatarConstant);
    KeepPrefetches();
}

// The stage list's players are the Animators (the director's entries for this stage). The
// passes over the entries read only the Animators' own lines: asking for their frame records too
// would take the misses the passes do wait for.
void Animator::PrefetchEntryAhead(const dynamic_array<DirectorStageEntry>& entries, size_t index)
{
    if (index + kPrefetchDistance < entries.size())
    {
        if (const auto* animator = static_cast<const Animator*>(entries[index + kPrefetchDistance].player))
            animator->PrefetchStageFields();
    }
}

void Animator::PrefetchAhead(Animator* const* animators, size_t count, size_t index)
{
    if (index + kPrefetchDistance < count)
        animators[index + kPrefetchDistance]->PrefetchStageFields();
    if (index + 1 < count)
        animators[index + 1]->PrefetchFrameRecords();
}

// The last pass reads neither the scratch nor the frame input (the recorder, which reads the
// input, is off but for a recording Animator), nor its controller playable's lines. Of the avatar
// state it only clears the first-evaluation flag, lines past the avatar transform's.
void Animator::PrefetchLastPassRecords() const
{
    __builtin_prefetch(GetGameObjectPtr());
    __builtin_prefetch(m_ControllerBindings);
    // An IK callback may have unbound it since its selection.
    if (m_AvatarState != nullptr)
        __builtin_prefetch(&m_AvatarState->m_FirstEval);
    __builtin_prefetch(m_FrameValues);
    KeepPrefetches();
}

void Animator::PrefetchPoseAhead(Animator* const* animators, size_t count, size_t index)
{
    if (index + kPrefetchDistance < count)
        animators[index + kPrefetchDistance]->PrefetchStageFields();
    if (index + 3 < count)
        animators[index + 3]->PrefetchLastPassRecords();
    if (index + 2 < count)
        animators[index + 2]->PrefetchPoseRecords();
    if (index + 1 < count)
        animators[index + 1]->PrefetchPoseTargets();
}

// One entry per ready Animator of the list, run as one group: consecutive runs of entries, one
// job each, so that a worker walks its Animators in order and the main thread helps; a batch too
// small for two runs (or without workers) runs here, in list order.
void Animator::RunJobBatch(JobArrayEntry* jobs, const AnimatorList& animators, JobFunc function)
{
    uint32_t count = 0;
    for (Animator* animator : animators)
    {
        if (animator->IsReady())
            jobs[count++] = JobArrayEntry {function, animator};
    }
    // One run at most: no split to work out.
    if (count <= kMinAnimatorsPerJob)
    {
        RunJobEntries(jobs, count);
        return;
    }
    JobRange ranges[kMaxJobRanges];
    const int runCount = SplitIndicesIntoJobRanges(ranges, count, kMinAnimatorsPerJob);
    if (runCount <= 1)
    {
        RunJobEntries(jobs, count);
        return;
    }
    JobRun runs[kMaxJobRanges];
    JobArrayEntry runJobs[kMaxJobRanges];
    for (int i = 0; i < runCount; ++i)
    {
        runs[i] = JobRun {jobs + ranges[i].start, uint32_t(ranges[i].count)};
        runJobs[i] = JobArrayEntry {&RunJobRun, &runs[i]};
    }
    JobWaitHandle handle;
    ScheduleJobArray(handle, runJobs, uint32_t(runCount));
    WaitForJobHandle(handle);
}

void Animator::RunJobEntries(const JobArrayEntry* entries, uint32_t count)
{
    const auto animatorAt = [entries](uint32_t i) { return static_cast<const Animator*>(entries[i].userData); };
    // An evaluation walks the controller's graph and records, reached through the Animator's
    // lines and then the playable's: each step is asked for one job ahead of the step after it.
    if (count != 0 && entries[0].function == &Animator::EvaluateJob)
    {
        for (uint32_t ahead = 1; ahead < std::min(count, 3u); ++ahead)
            animatorAt(ahead)->PrefetchJobRecords();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (i + 3 < count)
            {
                // The Animator's own lines, two jobs before PrefetchJobRecords reads its
                // pointers from them.
                if (i + 5 < count)
                    animatorAt(i + 5)->PrefetchStageFields();
                animatorAt(i + 3)->PrefetchJobRecords();
            }
            if (i + 2 < count)
            {
                if (const AnimatorControllerPlayable* playable = animatorAt(i + 2)->m_OwnControllerPlayable)
                    playable->PrefetchEvaluationFields();
            }
            if (i + 1 < count)
            {
                if (const AnimatorControllerPlayable* playable = animatorAt(i + 1)->m_OwnControllerPlayable)
                    playable->PrefetchEvaluationRecords();
            }
            entries[i].function(entries[i].userData);
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // The next Animator's records arrive while this one's job runs.
        if (i + 1 < count)
            animatorAt(i + 1)->PrefetchJobRecords();
        entries[i].function(entries[i].userData);
    }
}

void Animator::RunJobRun(void* run)
{
    const auto& entries = *static_cast<const JobRun*>(run);
    RunJobEntries(entries.first, entries.count);
}

void Animator::PrepareStage(dynamic_array<DirectorStageEntry>& entries)
{
    RunStage(entries, true, false, false);
}

void Animator::ProcessStage(dynamic_array<DirectorStageEntry>& entries)
{
    RunStage(entries, false, true, false);
}

void Animator::Update(float deltaTime)
{
    EnsureBindings();
    DirectorBinding* binding = DirectorBinding::Create();
    binding->AdvanceTime(deltaTime);
    dynamic_array<DirectorStageEntry> entries(kMemTempAlloc);
    entries.push_back(DirectorStageEntry {binding, this, -1, m_RootPlayable, 0});
    RunStage(entries, true, true, true);
    binding->Release();
}

void Animator::RunStage(dynamic_array<DirectorStageEntry>& entries, bool prepare, bool process, bool manual)
{
    if (entries.empty())
        return;
    const PlayableFrameInfo& frame = entries[0].binding->GetFrameInfo();
    const float graphDelta = float(frame.time - frame.lastTime);
    // Only the prepare walk steps Animators in unscaled time.
    const TimeManager* time = prepare ? GetTimeManagerPtr() : nullptr;
    const float unscaledDelta = time != nullptr ? float(time->GetUnscaledDeltaTime()) : graphDelta;

    alignas(16) JobArrayEntry stackJobs[kStackJobCount];
    JobArrayEntry* jobs = stackJobs;
    if (entries.size() > kStackJobCount)
        jobs = static_cast<JobArrayEntry*>(RADIR_MALLOC(kMemTempAlloc, entries.size() * sizeof(JobArrayEntry)));
    StageAnimatorList selectedList(entries.size());
    AnimatorList& selected = selectedList.list;

    if (prepare)
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            PrefetchEntryAhead(entries, i);
            DirectorStageEntry& entry = entries[i];
            if (entry.root == nullptr)
                continue;
            auto* animator = static_cast<Animator*>(entry.player);
            animator->SyncRootPlayable(entry.root);
            if (!(animator->GetEnabled() || manual))
                continue;
            if (!animator->IsReady())
                animator->CreateBindings();
            // The speed is read by the controller's next step. An Animator evaluated here gets
            // it in its evaluation job, which reads the controller's records anyway: this pass
            // then need not meet them cold.
            if (!animator->IsReady()
                || (animator->m_CullingMode == kCullCompletely && !animator->m_AvatarState->m_FirstEval
                    && !animator->m_Visible))
            {
                animator->PassSpeedToController();
                continue;
            }
            selected.push_back(animator);
            // Set up while its lines are at hand: a second pass over many Animators would meet
            // them all cold again.
            const float delta = animator->m_UpdateMode == kUpdateUnscaledTime ? unscaledDelta : graphDelta;
            // A recording or manual Animator steps here with its frame input: it is set here.
            const bool stepsHere
                = manual || animator->m_RecorderMode == 1 || (animator->m_RecorderMode == 2 && animator->m_Speed < 0);
            animator->m_FrameInputDue = !stepsHere && animator->m_RecorderMode == 0;
            animator->m_DueDeltaTime = delta;
            if (animator->m_FrameInputDue == 0)
                animator->SetDeltaTime(delta);
            if (!animator->m_SkinningFence.IsEmpty())
                WaitForJobHandle(animator->m_SkinningFence);
            if (animator->m_FrameInputDue == 0)
                animator->m_AvatarState->m_SkeletonPoseOutputReady = false;
            if (stepsHere)
            {
                animator->PassSpeedToController();
                animator->UpdateController(animator->m_AvatarFrameInput->m_DeltaTime);
            }
        }
        s_AnimationEventsPending.store(false, std::memory_order_relaxed);
        RunJobBatch(jobs, selected, &Animator::EvaluateJob);
        // Scripts called from the events pass may step any controller: every one is asked then.
        const bool scriptsRan = s_AnimationEventsPending.load(std::memory_order_relaxed)
            || AnimatorControllerPlayable::AnyHasStateMachineBehaviours();
        if (scriptsRan)
        {
            DestroyForbiddenScope forbidden;
            for (size_t i = 0; i < selected.size(); ++i)
            {
                PrefetchAhead(selected.data(), selected.size(), i);
                Animator* animator = selected[i];
                if (!animator->IsReady())
                    continue;
                animator->FireAnimationEvents();
                if (animator->IsReady())
                    animator->SendStateMachineMessages(kMessageEnter | kMessageExit | kMessageUpdate);
            }
        }
        for (size_t i = 0; i < selected.size(); ++i)
        {
            PrefetchAhead(selected.data(), selected.size(), i);
            Animator* animator = selected[i];
            if (!animator->IsReady())
                continue;
            animator->ApplyRootMotion();
            if (!scriptsRan && animator->m_FirstEvaluationDue == 0)
                continue;
            for (AnimatorControllerPlayable* playable : animator->m_ControllerPlayables)
                playable->AdvanceFirstEvaluation();
        }
    }

    if (process)
    {
        selected.clear();
        StageAnimatorList humanoidList(entries.size());
        AnimatorList& humanoids = humanoidList.list;
        // A generic Animator's pose is its transform values: it writes them in the last pass, just
        // before its flush walks the same Transforms, rather than in a job pass over all Animators
        // that leaves them for the flush to miss on again, one Animator after the other.
        StageAnimatorList posedList(entries.size());
        AnimatorList& posed = posedList.list;
        int maxLayers = 0;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            PrefetchEntryAhead(entries, i);
            auto* animator = static_cast<Animator*>(entries[i].player);
            // A bound Animator's controller got its speed in the prepare pass: nothing changes it
            // before the next, so only an unbound one needs the whole call.
            if (!(animator->GetEnabled() || manual) || !(animator->IsReady() || animator->EnsureBindings())
                || !animator->m_Visible)
                continue;
            selected.push_back(animator);
            animator->m_PoseDue = 0;
            if (animator->IsHumanoid())
            {
                // Only the humanoids' IK passes run per layer.
                for (AnimatorControllerPlayable* playable : animator->m_ControllerPlayables)
                    maxLayers = std::max(maxLayers, playable->GetLayerCount());
                humanoids.push_back(animator);
                AvatarScratch& scratch = *animator->m_AvatarScratch;
                scratch.m_FirstPass = 1;
                scratch.m_RunIK = 1;
                scratch.m_WritePose = 1;
            }
            else if (!animator->m_HasTransformHierarchy)
            {
                posed.push_back(animator);
                animator->m_AvatarScratch->m_WritePose = 1;
            }
            else
                animator->m_PoseDue = 1;
        }
        if (!humanoids.empty())
        {
            RunJobBatch(jobs, humanoids, &Animator::HumanPoseJob);
            RunJobBatch(jobs, humanoids, &Animator::IKJob);
            RunJobBatch(jobs, humanoids, &Animator::WritePoseJob);
            for (int layer = 0; layer < maxLayers; ++layer)
            {
                for (Animator* animator : humanoids)
                {
                    uint8_t ik = 0;
                    if (animator->IsReady() && animator->HasIKPassOnLayer(layer))
                    {
                        animator->SendOnAnimatorIK(layer);
                        ik = 1;
                    }
                    if (!animator->IsReady())
                        continue;
                    AvatarScratch& scratch = *animator->m_AvatarScratch;
                    scratch.m_FirstPass = 0;
                    scratch.m_RunIK = ik;
                    scratch.m_WritePose = ik;
                }
                RunJobBatch(jobs, humanoids, &Animator::IKJob);
                RunJobBatch(jobs, humanoids, &Animator::WritePoseJob);
            }
            // The humanoids are posed too, and an IK callback may have changed what an Animator
            // is: ask again, in stage order.
            posed.clear();
            for (Animator* animator : selected)
            {
                if (!animator->WritesPoseWithValues())
                {
                    animator->SetDuePoseFlag();
                    posed.push_back(animator);
                }
            }
        }
        if (!posed.empty())
            RunJobBatch(jobs, posed, &Animator::WritePoseJob);
        DestroyForbiddenScope forbidden;
        for (size_t i = 0; i < std::min<size_t>(selected.size(), 3); ++i)
            selected[i]->PrefetchLastPassRecords();
        for (size_t i = 0; i < selected.size(); ++i)
        {
            // The next Animator's Transforms arrive while this one writes and flushes its own.
            PrefetchPoseAhead(selected.data(), selected.size(), i);
            Animator* animator = selected[i];
            bool poseWritten = false;
            if (animator->IsReady() && animator->WritesPoseWithValues())
            {
                // A pose the first pass left due is written here without a round trip through the
                // scratch's flag: the scratch is a line this pass would meet cold for that alone.
                if (animator->m_PoseDue != 0)
                {
                    animator->m_PoseDue = 0;
                    animator->WriteFramePose();
                    poseWritten = true;
                }
                else
                    poseWritten = animator->WritePose();
            }
            else
                animator->SetDuePoseFlag();
            if (!animator->GetGameObject().IsActiveInHierarchy() || !animator->IsReady())
                continue;
            animator->WriteValues(poseWritten);
            if (!animator->IsReady())
                continue;
            if (animator->m_RecorderMode == 2)
                animator->RecordFrame();
            animator->m_AvatarState->m_FirstEval &= graphDelta == 0.0f;
        }
    }
    if (jobs != stackJobs)
        FreeLabeled(jobs, kMemTempAlloc);
}

void Animator::SetDeltaTime(float deltaTime)
{
    if (m_RecorderMode == 2 && m_Speed < 0)
        PlaybackSeek(m_Recorder.CursorTime() + deltaTime);
    else
        m_AvatarFrameInput->m_DeltaTime = deltaTime;
    if (m_RecorderMode == 1 || (m_RecorderMode == 2 && m_Speed < 0))
    {
        m_AvatarFrameInput->m_DeltaTime = m_PlaybackRemainder;
        m_PlaybackRemainder = 0.0f;
    }
    m_AvatarFrameInput->m_LinearVelocityBlending = m_LinearVelocityBlending;
}

void Animator::SetDueFrameInput()
{
    if (m_FrameInputDue == 0)
        return;
    m_FrameInputDue = 0;
    // Due only for an Animator that neither records nor plays back: SetDeltaTime's plain step.
    m_AvatarFrameInput->m_DeltaTime = m_DueDeltaTime;
    m_AvatarFrameInput->m_LinearVelocityBlending = m_LinearVelocityBlending;
    m_AvatarState->m_SkeletonPoseOutputReady = false;
}

void Animator::UpdateController(float deltaTime)
{
    if (m_OwnControllerPlayable == nullptr)
        return;
    if (ControllerState* state = m_OwnControllerPlayable->GetControllerMemory().controllerState;
        state != nullptr && state->m_FirstEval == 0 && (deltaTime != 0.0f || !GetEnabled()))
        state->m_FirstEval = 1;
    m_OwnControllerPlayable->UpdateStateMachines(deltaTime);
    BindTree(*m_OwnControllerPlayable, m_EvaluationContext);
}

void Animator::EvaluateJob(void* userData)
{
    auto* animator = static_cast<Animator*>(userData);
    animator->SetDueFrameInput();
    animator->PassSpeedToController();
    animator->EvaluateGraph();
    if (animator->m_RootPlayable != nullptr && (animator->m_PhaseFlags & kPhaseEvents) == 0)
        animator->m_RootPlayable->CollectAnimationEvents(animator->m_PendingAnimationEvents, 1.0f);
    if (!animator->m_PendingAnimationEvents.empty())
        s_AnimationEventsPending.store(true, std::memory_order_relaxed);
    animator->m_FirstEvaluationDue
        = std::any_of(animator->m_ControllerPlayables.begin(), animator->m_ControllerPlayables.end(),
            [](const AnimatorControllerPlayable* playable) { return playable->IsFirstEvaluationDue(); });
}

void Animator::EvaluateGraph()
{
    m_DeltaPosition = m_Velocity = m_AngularVelocity = Vector3f {0, 0, 0};
    // Only a human's goals read the feet flag: a generic Animator does not meet its controller's
    // scratch, which the controller's step wrote long before, for it.
    const bool humanoid = IsHumanoid();
    if (humanoid)
    {
        const bool ownController = m_Controller.GetInstanceID() != 0 && m_OwnControllerPlayable != nullptr;
        const ControllerScratch* scratch
            = ownController ? m_OwnControllerPlayable->GetControllerMemory().controllerScratch : nullptr;
        m_AvatarFrameInput->m_FeetIK = scratch != nullptr && scratch->m_FeetIK != 0;
    }

    AvatarFrameOutput& frame = *m_AvatarFrameOutput;
    PlayableEvaluationOutput output {
        frame.m_Values, frame.m_ValuesMask, frame.m_Motion, frame.m_HumanPose, frame.m_SecondHumanPose};
    const HumanPoseMask bodyMask = FullHumanPoseMask();
    const PlayableEvaluationInput input {m_AvatarFrameInput, 0, &bodyMask, nullptr};
    AnimationPlayable* graph = m_OwnControllerPlayable != nullptr ? m_OwnControllerPlayable : m_RootPlayable;
    if (graph != nullptr)
    {
        graph->PrepareEvaluation(m_EvaluationContext, nullptr);
        BeginRootEvaluation(m_EvaluationContext, input, output);
        PlayableEvaluationOutput* target = &output;
        graph->Evaluate(m_EvaluationContext, input, &target);
        EndRootEvaluation(m_EvaluationContext, input, output);
    }
    // Only a human has feet; a generic Animator's avatar constant is not read for that.
    if (humanoid)
        ComputeFeetPivot(*m_AvatarConstant, *m_AvatarFrameInput, *m_AvatarState, *m_AvatarScratch, frame);
    if (frame.m_Motion == nullptr || !HasRootMotionSource())
        return;

    RootMotionOutput& motion = *frame.m_Motion;
    const float h = humanoid ? m_AvatarConstant->m_Human->m_HumanScale : 1.0f;
    namespace math = animrt::math;
    const math::xform& avatarX = m_AvatarState->m_AvatarX;
    const math::float4 rotation = math::quatNormalize(avatarX.q);
    const math::float4 scale = math::operator*(h, avatarX.s);
    const math::float4 velocity = math::mul(motion.m_Velocity, scale);
    m_DeltaPosition = ToVector3(math::quatRotate(rotation, math::operator*(motion.m_DeltaTime, velocity)));
    m_Velocity = ToVector3(math::quatRotate(rotation, velocity));
    m_AngularVelocity = ToVector3(math::quatRotate(rotation, motion.m_AngularVelocity));
    IntegrateRootMotion(*m_AvatarConstant, *m_AvatarFrameInput, frame, *m_AvatarState);
}

void Animator::HumanPoseJob(void* userData)
{
    auto* animator = static_cast<Animator*>(userData);
    const AnimatorControllerPlayable* own = animator->m_OwnControllerPlayable;
    const ControllerConstant* constant = own != nullptr ? own->GetControllerMemory().controllerConstant : nullptr;
    const bool direct = animator->m_AvatarFrameInput->m_NoRootPose || animator->m_Controller.GetInstanceID() == 0
        || constant == nullptr || constant->m_LayerArray.count == 1;
    PrepareHumanGoals(*animator->m_AvatarConstant, *animator->m_AvatarFrameInput, *animator->m_AvatarFrameOutput,
        *animator->m_AvatarState, *animator->m_AvatarScratch, direct);
}

void Animator::IKJob(void* userData)
{
    auto* animator = static_cast<Animator*>(userData);
    AvatarScratch& scratch = *animator->m_AvatarScratch;
    if (scratch.m_RunIK == 0)
        return;
    SolveHumanIK(*animator->m_AvatarConstant, *animator->m_AvatarFrameInput, *animator->m_AvatarFrameOutput,
        *animator->m_AvatarState, scratch, scratch.m_FirstPass != 0);
    WriteHumanSkeletonPose(*animator->m_AvatarConstant, *animator->m_AvatarFrameInput, *animator->m_AvatarFrameOutput,
        *animator->m_AvatarState, scratch);
}

bool Animator::HasIKPassOnLayer(int layer) const
{
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
    {
        if (!IsReady())
            return false;
        const ControllerConstant* constant = playable->GetControllerMemory().controllerConstant;
        if (constant != nullptr && uint32_t(layer) < constant->m_LayerArray.count
            && constant->m_LayerArray[uint32_t(layer)]->m_IKPass)
            return true;
    }
    return false;
}

void Animator::WritePoseJob(void* userData)
{
    auto* animator = static_cast<Animator*>(userData);
    animator->PrefetchJobRecords();
    if (animator->m_AvatarScratch->m_WritePose != 0)
        animator->PrefetchPoseTargets();
    animator->WritePose();
}

Transform& Animator::GetRootTransform() const
{
    if (m_ControllerBindings != nullptr && m_ControllerBindings->root != nullptr)
        return *m_ControllerBindings->root;
    return *GetGameObject().GetTransform();
}

void Animator::PrefetchPoseTargets() const
{
    if (m_HasTransformHierarchy && m_ControllerBindings != nullptr)
        PrefetchTransformTargets(*m_ControllerBindings);
}

void Animator::PrefetchPoseRecords() const
{
    if (m_HasTransformHierarchy && m_ControllerBindings != nullptr)
        PrefetchTransformRecords(*m_ControllerBindings);
}

void Animator::SetDuePoseFlag()
{
    if (m_PoseDue == 0)
        return;
    m_PoseDue = 0;
    m_AvatarScratch->m_WritePose = 1;
}

bool Animator::WritesPoseWithValues() const
{
    return m_HasTransformHierarchy && !IsHumanoid();
}

bool Animator::WritePose()
{
    if (m_AvatarScratch->m_WritePose == 0)
        return false;
    m_AvatarScratch->m_WritePose = 0;
    WriteFramePose();
    return true;
}

void Animator::WriteFramePose()
{
    if (!m_HasTransformHierarchy)
    {
        WriteOptimizedPose();
        return;
    }
    Transform* root = &GetRootTransform();
    // Node 0 is the root: root motion places it.
    if (IsHumanoid() && m_AvatarFrameOutput->m_LocalPose != nullptr && m_AvatarTransformBindings != nullptr)
        WriteSkeletonPoseToTransforms(*m_AvatarTransformBindings, *m_AvatarFrameOutput->m_LocalPose, 1);
    WriteTransformValues(*m_ControllerBindings, *m_FrameValues, root);
}

// Without a transform hierarchy the pose lives in matrices: animated or default locals for the
// nodes the human does not drive, made global, then the exposed transforms placed from them.
void Animator::WriteOptimizedPose()
{
    const Skeleton* skeleton = m_AvatarConstant->m_AvatarSkeleton.Get();
    SkeletonMatrixPose* pose = m_AvatarFrameOutput->m_GlobalPose;
    if (skeleton == nullptr || skeleton->m_NodeCount == 0 || pose == nullptr || pose->m_Count < skeleton->m_NodeCount)
        return;
    const SkeletonPose* defaults = m_AvatarConstant->m_DefaultPose.Get();
    if (defaults == nullptr)
        defaults = m_AvatarConstant->m_AvatarSkeletonPose.Get();
    const bool humanoid = IsHumanoid();
    const int32_t* humanNodes = humanoid ? m_AvatarConstant->m_HumanSkeletonReverseIndexArray.data.Get() : nullptr;
    const ValueArray& values = *m_FrameValues;
    const SkeletonNodeValueIndices* indices = m_ControllerBindings->valueBindings->skeletonValueIndices;
    SkeletonMatrix* matrices = pose->m_X.Get();
    for (uint32_t node = 1; node < skeleton->m_NodeCount; ++node)
    {
        if (humanNodes != nullptr && humanNodes[node] >= 0)
            continue;
        animrt::math::xform x;
        if (defaults != nullptr && node < defaults->m_Count)
            x = defaults->m_X.Get()[node];
        if (indices != nullptr)
        {
            const SkeletonNodeValueIndices& animated = indices[node];
            if (animated.positionIndex >= 0)
                x.t = values.m_PositionValues[uint32_t(animated.positionIndex)];
            if (animated.rotationIndex >= 0)
                x.q = values.m_QuaternionValues[uint32_t(animated.rotationIndex)];
            if (animated.scaleIndex >= 0)
                x.s = values.m_ScaleValues[uint32_t(animated.scaleIndex)];
        }
        matrices[node] = XformToMatrix(x);
    }
    if (!humanoid)
        matrices[0] = XformToMatrix(m_AvatarState->m_AvatarX);
    ComputeGlobalMatrixPose(*skeleton, *pose, *pose);
    if (m_AvatarTransformBindings != nullptr)
        WriteExposedTransforms(*m_AvatarTransformBindings, m_ControllerBindings->exposedScaleFlags, *pose);
    m_AvatarState->m_SkeletonPoseOutputReady = true;
}

void Animator::WriteValues(bool poseJustWritten)
{
    // Most controllers animate only Transforms: the writers of empty record lists are not called.
    if (m_ControllerBindings->floatCount != 0)
    {
        WriteBoundFloatValues(*m_ControllerBindings, *m_FrameValues);
        if (!IsReady())
            return;
    }
    if (m_ControllerBindings->pptrCount != 0)
        WriteBoundObjectValues(*m_ControllerBindings, *m_FrameValues);
    FlushAnimatedTransformChanges(GetRootTransform(), poseJustWritten);
}

void Animator::FireAnimationEvents()
{
    if (!m_FireEvents || m_RootPlayable == nullptr || (m_PhaseFlags & kPhaseEvents) != 0)
        return;
    PhaseScope phase(m_PhaseFlags, kPhaseEvents);
    for (size_t i = 0; i < m_PendingAnimationEvents.size() && IsReady(); ++i)
    {
        const AnimationClipEventRange& range = m_PendingAnimationEvents[i];
        if (range.clip == nullptr)
            continue;
        RadirEngine::AnimatorStateInfo info = ToScriptStateInfo(range.stateInfo);
        range.clip->FireAnimationEvents(*this, &info, nullptr, range.speed < 0.0f, range.startTime, range.endTime);
    }
    m_PendingAnimationEvents.clear_dealloc();
}

bool Animator::SendStateMachineMessages(uint32_t mask)
{
    if (m_RootPlayable == nullptr || !AnimatorControllerPlayable::AnyHasStateMachineBehaviours())
        return false;
    // Most graphs have no behaviours: they need no copy of the list (which a message may change).
    if (std::none_of(m_ControllerPlayables.begin(), m_ControllerPlayables.end(),
            [](AnimatorControllerPlayable* playable) { return playable->HasStateMachineBehaviours(); }))
        return false;
    bool received = false;
    dynamic_array<AnimatorControllerPlayable*> playables(kMemTempAlloc);
    playables = m_ControllerPlayables;
    for (AnimatorControllerPlayable* playable : playables)
    {
        const AnimatorControllerPlayable::Memory& memory = playable->GetControllerMemory();
        if (memory.controllerConstant == nullptr || !playable->HasStateMachineBehaviours()
            || memory.controllerState == nullptr || memory.controllerState->m_FirstEval == 0)
            continue;
        const ControllerConstant& constant = *memory.controllerConstant;
        for (uint32_t machine = 0; machine < constant.m_StateMachineArray.count && IsReady(); ++machine)
        {
            for (uint32_t layer = 0; layer < constant.m_LayerArray.count && IsReady(); ++layer)
            {
                if (constant.m_LayerArray[layer]->m_StateMachineIndex != machine)
                    continue;
                const auto& output
                    = *static_cast<const StateMachineOutput*>(memory.controllerScratch->m_StateMachineOutput[machine]);
                const StateMachineState& state = *memory.controllerState->m_StateMachineMemory.Get()[machine];
                const bool exiting = (output.m_ExitCode & kMessageExit) != 0;
                const uint32_t words[2] = {output.m_ExitCode, output.m_EnterCode};
                const uint32_t states[2] = {exiting ? state.m_ExitStateIndex : state.m_CurrentStateIndex,
                    exiting ? state.m_CurrentStateIndex : state.m_NextStateIndex};
                for (int w = 0; w < 2 && IsReady(); ++w)
                {
                    const uint32_t bits = words[w] & mask;
                    AnimatorStateInfoRecord info {};
                    if (bits == 0 || !playable->GetStateInfo(int32_t(layer), int32_t(states[w]), info))
                        continue;
                    for (uint32_t bit = 1; bit <= kMessageMove << 1; bit <<= 1)
                    {
                        if ((bits & bit) != 0)
                            received |= playable->GetDispatcher().SendStateMessage(info, int32_t(layer), bit);
                    }
                }
            }
        }
    }
    return received;
}

void Animator::ApplyRootMotion()
{
    PhaseScope phase(m_PhaseFlags, kPhaseRootMotion);
    Transform& root = GetRootTransform();
    const animrt::math::xform& avatarX = m_AvatarState->m_AvatarX;
    if (m_RecorderMode == 1 || (m_RecorderMode == 2 && m_Speed < 0))
    {
        if (m_ApplyRootMotion)
        {
            const animrt::math::float4 q = animrt::math::quatNormalize(avatarX.q);
            root.SetPositionAndRotation(ToVector3(avatarX.t), Quaternionf {q.x, q.y, q.z, q.w});
        }
        if (RootHasCurves())
            WriteRootTransformValues(*m_ControllerBindings, *m_FrameValues, root, m_ApplyRootMotion);
        return;
    }
    bool handled = false;
    if ((GetGameObject().GetMessageInterest() & kInterestAnimatorMove) != 0)
    {
        GetGameObject().DispatchMessage(kAnimatorMove);
        handled = true;
    }
    if (!IsReady())
        return;
    // Without behaviours anywhere no script can run here: the scope's two calls are for nothing.
    if (AnimatorControllerPlayable::AnyHasStateMachineBehaviours())
    {
        {
            DestroyForbiddenScope forbidden;
            handled |= SendStateMachineMessages(kMessageMove);
        }
        if (!IsReady())
            return;
    }
    if (!handled)
    {
        if (m_ApplyRootMotion)
            ApplyBuiltinRootMotion();
        if (IsReady() && RootHasCurves())
            WriteRootTransformValues(*m_ControllerBindings, *m_FrameValues, root, m_ApplyRootMotion);
    }
    if (!m_Bound)
        return;
    Vector3f position;
    Quaternionf rotation;
    root.GetPositionAndRotation(position, rotation);
    m_AvatarState->m_AvatarX.t = Float4(position, 0.0f);
    m_AvatarState->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
}

void Animator::ApplyBuiltinRootMotion()
{
    if (m_RecorderMode == 1 || (m_RecorderMode == 2 && m_Speed < 0) || (m_PhaseFlags & kPhaseRootMotion) == 0)
        return;
    AnimatorMoveBuiltinMessage record {};
    record.deltaPosition = m_DeltaPosition;
    const animrt::math::float4 q
        = m_Bound ? animrt::math::quatNormalize(m_AvatarState->m_AvatarX.q) : animrt::math::float4(0, 0, 0, 1);
    record.rootRotation = Quaternionf {q.x, q.y, q.z, q.w};
    record.gravityWeight
        = m_Bound && m_AvatarFrameOutput->m_Motion != nullptr ? m_AvatarFrameOutput->m_Motion->m_GravityWeight : 0.0f;
    MessageArgument argument = MessageArgument::Pointer(kMessageParameterRootMotion, &record);
    GetGameObject().DispatchMessage(kAnimatorMoveBuiltin, argument);
    if (record.handled)
        return;
    if (m_ControllerBindings != nullptr && m_ControllerBindings->hasRectTransform && m_Velocity.x == 0.0f
        && m_Velocity.y == 0.0f && m_Velocity.z == 0.0f && m_AngularVelocity.x == 0.0f && m_AngularVelocity.y == 0.0f
        && m_AngularVelocity.z == 0.0f)
        return;
    const Vector3f position = m_Bound ? ToVector3(m_AvatarState->m_AvatarX.t) : Vector3f {0, 0, 0};
    GetRootTransform().SetPositionAndRotation(position, record.rootRotation);
}

void Animator::SendOnAnimatorIK(int layer)
{
    PhaseScope phase(m_PhaseFlags, kPhaseIK);
    DestroyForbiddenScope forbidden;
    constexpr uint32_t kInterestAnimatorIK = 0x80;
    if ((GetGameObject().GetMessageInterest() & kInterestAnimatorIK) != 0)
    {
        MessageArgument argument = MessageArgument::Int(layer);
        GetGameObject().DispatchMessage(kAnimatorIK, argument);
    }
    if (IsReady())
        SendStateMachineMessages(16);
}

void Animator::RecordFrame()
{
    if (m_Controller.GetInstanceID() == 0 || m_OwnControllerPlayable == nullptr || m_RecorderMode != 2 || m_Speed < 0)
        return;
    m_Recorder.RecordFrame(*m_AvatarState, m_OwnControllerPlayable->GetControllerMemory().controllerState,
        m_Speed * m_AvatarFrameInput->m_DeltaTime);
}

void Animator::PlaybackSeek(float time)
{
    const AvatarPlayback::Frame* frame = m_Recorder.FindFrame(time);
    if (frame == nullptr || frame->avatarState == nullptr)
    {
        m_PlaybackRemainder = 0.0f;
        m_PlaybackTime = 0.0f;
        return;
    }
    if (m_Controller.GetInstanceID() != 0 && m_OwnControllerPlayable != nullptr)
        m_OwnControllerPlayable->CompactControllerMemory(m_Allocator);
    m_PlaybackTime = time;
    // The avatar state's blob form is its own bytes.
    *m_AvatarState = *frame->avatarState;
    m_PlaybackRemainder = time - frame->time;
    if (m_OwnControllerPlayable != nullptr && frame->controllerState != nullptr)
        m_OwnControllerPlayable->RestoreControllerMemory(*frame->controllerState, m_Allocator);
}
