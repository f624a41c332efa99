#pragma once

#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/Animator/Playables/AnimationPlayable.h"
#include "Runtime/Animator/Playables/AnimatorStateInfoRecord.h"
#include "Runtime/Animator/Playables/PlayableGraphLines.h"
#include "Runtime/Animator/Playables/StateMachineBehaviourDispatcher.h"

#include <atomic>
#include <initializer_list>
#include <span>

class AnimationLayerMixerPlayable;
class AnimationMixerPlayable;
class RuntimeAnimatorController;
struct AnimationSet;
struct ClipMuscleConstant;
struct ControllerConstant;
struct ControllerFrameInput;
struct ControllerScratch;
struct ControllerState;
struct StateMachineState;

// What a parameter call did; the Animator ORs the answers of all its controller playables.
enum ParameterAccessStatus : uint32_t
{
    kParameterDone = 1,
    kParameterTypeMismatch = 2,
    kParameterNotFound = 4,
    kParameterNoControllerMemory = 8,
    kParameterDrivenByCurve = 16, // setters only
    kParameterNoPlayable = 64, // the Animator's answer without a root or controller playable
};

// Runs an animator controller inside an Animator's graph. Input port 0 holds a layer mixer with
// one input per layer; each layer's input is a two-port state mixer (current state, state being
// transitioned to) under which the state machines connect the state playables. Owns the
// controller's runtime records (frame input, the recorded state, scratch), steps the state
// machines each frame, sets the layer weights, copies curve-driven parameters back after
// evaluation, and holds the per-Animator clones of the controller's state-machine behaviours.
//
// Threads: main thread, except Evaluate and PrepareEvaluation, which run in the Animator's
// evaluation job while the main thread leaves this playable alone. Behaviour callbacks run on the
// main thread inside UpdateStateMachines.
class alignas(64) AnimatorControllerPlayable : public AnimationPlayable, public IStateMachineBehaviourSender
{
public:
    // The runtime records; all null while there is no controller.
    struct Memory
    {
        virtual ~Memory() { }
        const ControllerConstant* controllerConstant = nullptr;
        ControllerFrameInput* controllerInput = nullptr;
        ControllerState* controllerState = nullptr;
        ControllerScratch* controllerScratch = nullptr;
        uint64_t compactedSize = 0; // controllerState is one block of this size; 0 when built piecewise
    };

    // The state mixers of one state machine, by motion set.
    struct StateMixerEntry
    {
        AnimationMixerPlayable** mixers;
        uint32_t count;
    };

    // Its records and state playables come from the allocator, which must outlive it.
    static AnimatorControllerPlayable* Construct(animrt::memory::Allocator& allocator);
    ~AnimatorControllerPlayable() override;

    void PrepareFrame(const PlayableFrameInfo& frame) override;
    void ReleaseScriptHandle() override;
    void Bind(const PlayableEvaluationContext& context) override;
    void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output) override;
    void CollectAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    void CollectAnimationEvents(dynamic_array<AnimationClipEventRange>& events, float weight) override;
    void PrepareEvaluation(const PlayableEvaluationContext& context, const PlayableEvaluationOutput* previous) override;
    void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables) override;
    void CreateStateMachineBehaviours(Animator* animator) override;
    void DestroyStateMachineBehaviours() override;
    void Unbind() override;
    void LinkDependencies(ObjectLinkList& users) override;
    Object* GetAsset() override;
    void DestroySelf(animrt::memory::Allocator& allocator) override;

    // Parameters by id (the CRC-32 of the name); a ParameterAccessStatus.
    virtual uint32_t GetFloat(uint32_t id, float& value);
    virtual uint32_t SetFloat(uint32_t id, float value);
    virtual uint32_t GetInteger(uint32_t id, int32_t& value);
    virtual uint32_t SetInteger(uint32_t id, int32_t value);
    virtual uint32_t GetBool(uint32_t id, bool& value);
    virtual uint32_t SetBool(uint32_t id, bool value);
    virtual uint32_t ResetTrigger(uint32_t id);
    virtual uint32_t SetTrigger(uint32_t id);

    bool HasControllerMemory() const override { return m_Memory.controllerState != nullptr; }
    bool HasStateMachineBehaviours() const override { return !m_StateMachineBehaviours.empty(); }
    // Whether any controller playable holds behaviours: most games have none, and then a frame's
    // message passes need not read each Animator's playables to find that out.
    static bool AnyHasStateMachineBehaviours() { return s_PlayablesWithBehaviours.load(std::memory_order_relaxed) != 0; }
    const dynamic_array<PPtr<MonoBehaviour>>* GetStateMachineBehaviours() override { return &m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const override;

    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }
    void RebuildControllerMemory();
    void ReleaseControllerMemory();
    // Rebuilds when the controller's constant changed (an asset reload).
    void CheckControllerConstant();
    void UpdateStateMachines(float deltaTime);
    void PrepareFrameUpdate(const PlayableFrameInfo& frame);
    void AdvanceFirstEvaluation();
    // Whether AdvanceFirstEvaluation has a step to take.
    bool IsFirstEvaluationDue() const;
    // Two steps of asking ahead for an evaluation's lines, a job or more before it runs: first
    // this playable's own fields that point to them, then (once those have arrived) what they
    // point to.
    void PrefetchEvaluationFields() const;
    void PrefetchEvaluationRecords() const;
    // The controller prepared after this one in the last frames (null when that one went).
    const AnimatorControllerPlayable* GetPreparedAfter() const { return m_PreparedAfter; }
    // The state as one block from the allocator, for recording.
    void CompactControllerMemory(animrt::memory::Allocator& allocator);
    // Plays a recorded state back: the state machines stop stepping until the playable is rebuilt.
    void RestoreControllerMemory(const ControllerState& recorded, animrt::memory::Allocator& allocator);
    // The behaviours' owner (the Animator) and its instance clones.
    void CreateStateMachineBehavioursFor(Object* owner);

    bool ValidateLayerIndex(int32_t layer) const;
    int32_t GetLayerCount() const;
    bool SetLayerWeight(int32_t layer, float weight);
    bool IsInTransition(int32_t layer) const;
    StateMachineState& GetStateMachineMemory(int32_t layer) const;
    bool GetStateInfo(int32_t layer, int32_t stateIndex, AnimatorStateInfoRecord& record) const;
    // which: 0 current, 1 next, 2 the state left last.
    bool GetLayerStateInfo(int32_t layer, int32_t which, AnimatorStateInfoRecord& record) const;
    bool FindStateInLayers(uint32_t stateID, int32_t& layer, int32_t& stateIndex) const;
    bool ValidateGotoState(int32_t& layer, uint32_t& stateID) const;
    // Requests a jump for the next update; a time of -infinity keeps the current time.
    bool GotoState(
        int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime);

    const Memory& GetControllerMemory() const { return m_Memory; }
    StateMachineBehaviourDispatcher& GetDispatcher() { return m_Dispatcher; }
    AnimationLayerMixerPlayable* GetLayerMixer() const { return LayerMixerKnown() ? m_LayerMixer : FindLayerMixer(); }
    const StateMixerEntry* GetStateMixerTable() const { return m_StateMixerTable; }
    const animrt::memory::ChainedAllocator& GetRecordAllocator() const { return m_RecordAllocator; }
    // The bytes of the record block, from the frame input on, that a step asks for ahead.
    size_t GetStepRecordBytes() const
    {
        return m_StepRecordBytes != 0 ? m_StepRecordBytes : m_RecordBytes;
    }
    uint32_t GetStateMachineCount() const { return m_StateMachineCount; }
    // The muscle constants the state machines last took the blend-tree lengths from, by clip id.
    std::span<const ClipMuscleConstant* const> GetClipConstants() const
    {
        return {m_ClipConstants.data(), m_ClipConstants.size()};
    }

private:
    AnimatorControllerPlayable() = default;
    template<class T> friend T* ConstructAnimationPlayable(animrt::memory::Allocator& allocator);

    void BuildGraph();
    AnimationLayerMixerPlayable* FindLayerMixer() const;
    // Whether the layer mixer found last still stands: no connection changed since.
    bool LayerMixerKnown() const
    {
        return m_LayerMixerFound != 0 && m_LayerMixerEpoch == Playable::GetConnectionEpoch();
    }
    void ResetControllerMemoryRecords();
    // The frame input, state, scratch, every state machine's output, the state mixer table and
    // every state machine's workspace, from the allocator given.
    void CreateControllerRecords(const ControllerConstant& constant, animrt::memory::Allocator& allocator);
    void CreateControllerStateMachineRecords(animrt::memory::Allocator& allocator);
    // Empty: the graph built after fills it in. Beside the outputs that it fills every frame.
    void CreateStateMixerTable(const ControllerConstant& constant, animrt::memory::Allocator& allocator);
    // Asks for the fields a stage reads, the clip constants only for the state machine step.
    void PrefetchFields(bool clipConstants) const;
    // Asks for the lines of the record block, ahead of a frame's state machine step.
    void PrefetchControllerRecords() const;
    void DestroyControllerStateMachineRecords();
    void FreeStateMixerTable();
    void RefreshClipConstants();
    // False only when no clip the graph below can be playing has events.
    bool MayPlayClipEvents() const;
    void UpdateLayerWeights();
    // The index of the parameter of id, with the status of a failed lookup.
    uint32_t FindParameter(uint32_t id, bool setter, int32_t& index) const;
    template<class T>
    uint32_t AccessParameter(uint32_t id, bool setter, std::initializer_list<uint32_t> types, T*& slot);
    void ReleaseStatePlayables();

    // A steady frame reads the fields from here to the head of m_GraphLines and little else: they
    // come first, in about the order the two stages read them, so that with many Animators each
    // stage meets a few lines of this node rather than most of its ten. The class starts a line.
    RuntimeAnimatorController* m_Controller = nullptr;
    Memory m_Memory;
    // The size of the record block m_RecordAllocator holds.
    size_t m_RecordBytes = 0;
    // The controllers prepared just before and after this one in the last frames: the director
    // walks its graphs in the same order frame after frame, so a step can ask for the next
    // controllers' lines while it runs. Linked both ways, so that a controller destroyed leaves
    // no pointer to itself behind; main thread only, as the walk that prepares them.
    AnimatorControllerPlayable* m_PreparedAfter = nullptr;
    AnimatorControllerPlayable* m_PreparedBefore = nullptr;
    static inline AnimatorControllerPlayable* s_LastPrepared = nullptr;
    void FollowLastPrepared();
    void LeavePreparedOrder();
    // In the record block.
    StateMixerEntry* m_StateMixerTable = nullptr;
    animrt::memory::Allocator* m_GraphAllocator = nullptr;
    uint32_t m_StateMachineCount = 0;
    // Set once the state playables may hold clips of more than one animation set: until the
    // graph is rebuilt, only a walk of it tells which clips it plays.
    uint8_t m_ClipSourcesMixed = 0;
    const AnimationSet* m_ClipConstantsSource = nullptr;
    // The layer mixer as last found, with the connection epoch it was found at: both stages ask
    // for it, and finding it reads the mixer node's line, which the state machine step does not
    // otherwise need. Found again after any graph changed.
    mutable AnimationLayerMixerPlayable* m_LayerMixer = nullptr;
    mutable uint32_t m_LayerMixerEpoch = 0;
    mutable uint8_t m_LayerMixerFound = 0;
    // Set once the layer weights were written for a graph whose one layer is the first: its
    // weight is 1 and its blending the constant's, so a step has nothing to write until the
    // layer mixer is found again.
    mutable uint8_t m_LayerWeightsFixed = 0;
    // The lead of the record block that a state machine step of one clip reads (the records up
    // to the first workspace; the blend-tree records follow). 0: the whole block.
    uint16_t m_StepRecordBytes = 0;
    // The muscle constants of the controller's clips, by clip id, for the blend-tree lengths. Those
    // of a controller of a few clips are held here, beside the line list a frame reads first,
    // rather than on a line of their own.
    static constexpr uint32_t kHeldClipConstants = 4;
    dynamic_array<const ClipMuscleConstant*> m_ClipConstants {kMemAnimation};
    const ClipMuscleConstant* m_HeldClipConstants[kHeldClipConstants] = {};
    // Recorded by an evaluation after the graph changed, asked for before the next frame's walks.
    PlayableGraphLines m_GraphLines;

    // The records a frame's state machine step walks, one after the other in one block of their
    // size: apart on the heap they cost one dependent miss after the other with many Animators.
    // Freed whole (Reset) with the controller's memory; a compacted state lives elsewhere. Only a
    // rebuild or release uses the allocator itself: it lies past the fields a frame reads.
    animrt::memory::ChainedAllocator m_RecordAllocator;

    StateMachineBehaviourDispatcher m_Dispatcher {*this};
    dynamic_array<PPtr<MonoBehaviour>> m_StateMachineBehaviours {kMemDynamicArray};
    // The playables whose list above is not empty.
    static inline std::atomic<int> s_PlayablesWithBehaviours {0};
};

// Evaluates every non-null input in port order, all into the same output.
void EvaluateInputsInOrder(AnimationPlayable& playable, const PlayableEvaluationContext& context,
    const PlayableEvaluationInput& input, PlayableEvaluationOutput** output);
