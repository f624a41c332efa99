#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"

#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Memory/InPlaceAllocator.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animator/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"
#include "Runtime/Animator/Playables/StateMachineEvaluation.h"
#include "Runtime/CoreServices/Memory/Prefetch.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/ObjectLinks/ObjectLinkList.h"

#include <algorithm>
#include <cstring>

namespace
{
// The layer's state machine when its index names one; data that passed the load check always
// does, hand-made or damaged data may not.
bool HasStateMachine(const ControllerConstant& constant, const LayerConstant& layer)
{
    return layer.m_StateMachineIndex < constant.m_StateMachineArray.count;
}

StateMachineState& MachineMemory(const ControllerState& state, uint32_t machine)
{
    return *state.m_StateMachineMemory.Get()[machine];
}

// A behaviour the controller lists that each Animator gets its own copy of.
MonoBehaviour* ClonableBehaviour(const PPtr<MonoBehaviour>& reference)
{
    MonoBehaviour* behaviour = reference;
    if (behaviour == nullptr || behaviour->GetClass() == nullptr)
        return nullptr;
    const MonoScriptCache* cache = behaviour->GetScriptCache();
    return cache != nullptr && cache->isSharedBetweenAnimators ? nullptr : behaviour;
}

// Copies a parameter value from the evaluated values; kinds without a store are left alone.
void CopyEvaluatedParameter(
    const ValueArray& source, uint32_t sourceIndex, ValueArray& destination, uint32_t destinationIndex, uint32_t type)
{
    if (sourceIndex >= source.CountOfType(type) || destinationIndex >= destination.CountOfType(type))
        return;
    switch (type)
    {
    case kFloatType:
        destination.m_FloatValues[destinationIndex] = source.m_FloatValues[sourceIndex];
        break;
    case kIntType:
        destination.m_IntValues[destinationIndex] = source.m_IntValues[sourceIndex];
        break;
    case kBoolType:
    case kTriggerType:
        destination.m_BoolValues[destinationIndex] = source.m_BoolValues[sourceIndex];
        break;
    case kPositionType:
        destination.m_PositionValues[destinationIndex] = source.m_PositionValues[sourceIndex];
        break;
    case kQuaternionType:
        destination.m_QuaternionValues[destinationIndex] = source.m_QuaternionValues[sourceIndex];
        break;
    case kScaleType:
        destination.m_ScaleValues[destinationIndex] = source.m_ScaleValues[sourceIndex];
        break;
    default:
        break;
    }
}
} // namespace

void EvaluateInputsInOrder(AnimationPlayable& playable, const PlayableEvaluationContext& context,
    const PlayableEvaluationInput& input, PlayableEvaluationOutput** output)
{
    for (int port = 0; port < playable.GetInputCount(); ++port)
    {
        if (AnimationPlayable* child = playable.GetAnimationInput(port))
            child->Evaluate(context, input, output);
    }
}

AnimatorControllerPlayable* AnimatorControllerPlayable::Construct(animrt::memory::Allocator& allocator)
{
    AnimatorControllerPlayable* playable = ConstructAnimationPlayable<AnimatorControllerPlayable>(allocator);
    playable->m_GraphAllocator = &allocator;
    return playable;
}

AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    // Owners release first; this only keeps a forgotten release from leaking.
    ReleaseControllerMemory();
    if (!m_StateMachineBehaviours.empty())
        s_PlayablesWithBehaviours.fetch_sub(1, std::memory_order_relaxed);
    LeavePreparedOrder();
}

void AnimatorControllerPlayable::FollowLastPrepared()
{
    AnimatorControllerPlayable* before = s_LastPrepared;
    s_LastPrepared = this;
    if (before == m_PreparedBefore || before == this)
        return;
    if (m_PreparedBefore != nullptr)
        m_PreparedBefore->m_PreparedAfter = nullptr;
    if (before != nullptr)
    {
        if (before->m_PreparedAfter != nullptr)
            before->m_PreparedAfter->m_PreparedBefore = nullptr;
        before->m_PreparedAfter = this;
    }
    m_PreparedBefore = before;
}

void AnimatorControllerPlayable::LeavePreparedOrder()
{
    if (m_PreparedBefore != nullptr)
        m_PreparedBefore->m_PreparedAfter = nullptr;
    if (m_PreparedAfter != nullptr)
        m_PreparedAfter->m_PreparedBefore = nullptr;
    m_PreparedBefore = m_PreparedAfter = nullptr;
    if (s_LastPrepared == this)
        s_LastPrepared = nullptr;
}

const StateMachineBehaviourVectorDescription*
AnimatorControllerPlayable::GetStateMachineBehaviourVectorDescription() const
{
    return m_Controller != nullptr ? &m_Controller->GetStateMachineBehaviourVectorDescription() : nullptr;
}

AnimationLayerMixerPlayable* AnimatorControllerPlayable::FindLayerMixer() const
{
    AnimationPlayable* input = GetInputCount() > 0 ? GetAnimationInput(0) : nullptr;
    m_LayerMixer = input != nullptr ? input->AsLayerMixerPlayable() : nullptr;
    m_LayerMixerEpoch = Playable::GetConnectionEpoch();
    m_LayerMixerFound = 1;
    m_LayerWeightsFixed = 0;
    return m_LayerMixer;
}

void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    RebuildControllerMemory();
}

void AnimatorControllerPlayable::RebuildControllerMemory()
{
    ReleaseControllerMemory();
    if (m_Controller != nullptr)
    {
        const ControllerConstant* constant = m_Controller->GetControllerConstant();
        m_Memory.controllerConstant = constant;
        if (constant != nullptr)
        {
            // Made once to learn their size, then again into one block of it. The block also
            // holds the worst padding the last record asks room for: without it that record
            // took a block of its own, a line apart that every frame met unprefetched. The
            // first record starts a line (the block only 16 bytes), so that the records take
            // as few lines as their size allows; no record asks more than 16, so they lie as
            // they did when measured.
            {
                animrt::memory::ChainedAllocator measure;
                CreateControllerRecords(*constant, measure);
                m_RecordBytes = measure.GetUsedBytes();
            }
            m_RecordAllocator.Reserve(m_RecordBytes + 15 + kPrefetchLineBytes - 16);
            m_RecordAllocator.Allocate(0, kPrefetchLineBytes);
            CreateControllerRecords(*constant, m_RecordAllocator);
            m_Memory.compactedSize = 0;
        }
    }
    BuildGraph();
}

void AnimatorControllerPlayable::CreateControllerRecords(
    const ControllerConstant& constant, animrt::memory::Allocator& allocator)
{
    m_Memory.controllerInput = CreateControllerFrameInput(constant, allocator);
    m_Memory.controllerState = CreateControllerState(constant, allocator);
    m_Memory.controllerScratch = CreateControllerScratch(constant, allocator);
    CreateControllerStateMachineRecords(allocator);
}

void AnimatorControllerPlayable::CreateStateMixerTable(
    const ControllerConstant& constant, animrt::memory::Allocator& allocator)
{
    const uint32_t machineCount = constant.m_StateMachineArray.count;
    m_StateMixerTable = nullptr;
    m_StateMachineCount = 0;
    if (machineCount == 0)
        return;
    m_StateMixerTable = static_cast<StateMixerEntry*>(
        allocator.Allocate(sizeof(StateMixerEntry) * machineCount, alignof(StateMixerEntry)));
    std::memset(static_cast<void*>(m_StateMixerTable), 0, sizeof(StateMixerEntry) * machineCount);
    m_StateMachineCount = machineCount;
    for (uint32_t k = 0; k < machineCount; ++k)
    {
        const uint32_t motionSets = constant.m_StateMachineArray[k]->m_MotionSetCount;
        if (motionSets == 0)
            continue;
        auto* mixers = static_cast<AnimationMixerPlayable**>(
            allocator.Allocate(sizeof(AnimationMixerPlayable*) * motionSets, alignof(AnimationMixerPlayable*)));
        std::fill(mixers, mixers + motionSets, nullptr);
        m_StateMixerTable[k] = StateMixerEntry {mixers, motionSets};
    }
}

void AnimatorControllerPlayable::CreateControllerStateMachineRecords(animrt::memory::Allocator& allocator)
{
    const ControllerConstant& constant = *m_Memory.controllerConstant;
    ControllerScratch& scratch = *m_Memory.controllerScratch;
    // The outputs and the mixer table ahead of the workspaces, each of which its blend-tree
    // records follow: a step of one clip reads a workspace but none of those, so what it asks
    // for ahead ends with the first workspace.
    for (uint32_t k = 0; k < scratch.m_StateMachineCount; ++k)
        scratch.m_StateMachineOutput[k] = CreateStateMachineOutput(allocator);
    CreateStateMixerTable(constant, allocator);
    for (uint32_t k = 0; k < scratch.m_StateMachineCount; ++k)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[k];
        scratch.m_StateMachineScratch[k] = CreateStateMachineWorkspace(machine, GetLargestLeafCount(machine), allocator);
    }
    m_StepRecordBytes = 0;
    if (scratch.m_StateMachineCount != 0)
    {
        const auto* workspace = static_cast<const StateMachineWorkspace*>(scratch.m_StateMachineScratch[0]);
        const size_t lead = size_t(reinterpret_cast<const char*>(workspace + 1)
            - reinterpret_cast<const char*>(m_Memory.controllerInput));
        if (lead <= UINT16_MAX)
            m_StepRecordBytes = uint16_t(lead);
    }
}

void AnimatorControllerPlayable::PrefetchControllerRecords() const
{
    // From the frame input, the first record, rather than from the block's header: that would
    // be one more line to read.
    if (m_Memory.controllerInput != nullptr)
        PrefetchBytes(m_Memory.controllerInput, GetStepRecordBytes());
    KeepPrefetches();
}

void AnimatorControllerPlayable::PrefetchFields(bool clipConstants) const
{
    // The fields a frame reads lead the node: the pointers to the graph and records, then the
    // line list's count with its first six addresses on one line (a graph of one layer records
    // four). The node's second and third lines are passed over: they hold the inline input ports
    // past the first, the tail of the port record and the base classes' fields, which a frame of
    // this node (one input, the layer mixer) does not read; so is the line of the clip constants,
    // which only the state machine step reads. Outstanding misses are at their limit, so a line
    // asked for in vain delays the others.
    const char* fields = reinterpret_cast<const char*>(&m_Controller);
    const char* constants = reinterpret_cast<const char*>(&m_ClipConstants);
    const char* list = reinterpret_cast<const char*>(&m_GraphLines);
    PrefetchBytes(this, kPrefetchLineBytes);
    PrefetchBytes(fields, size_t((clipConstants ? list : constants) - fields));
    __builtin_prefetch(list);
    KeepPrefetches();
}

void AnimatorControllerPlayable::PrefetchEvaluationFields() const
{
    PrefetchFields(false);
}

void AnimatorControllerPlayable::PrefetchEvaluationRecords() const
{
    m_GraphLines.Prefetch();
    // Of the record block (ten lines for a controller of one state) an evaluation reads the
    // first-evaluation flag alone; the state machine step, long done, read the rest. Asking for
    // all of it took the outstanding-miss slots the graph's lines need.
    if (const ControllerState* state = m_Memory.controllerState)
        __builtin_prefetch(&state->m_FirstEval);
    KeepPrefetches();
}

void AnimatorControllerPlayable::DestroyControllerStateMachineRecords()
{
    ControllerScratch* scratch = m_Memory.controllerScratch;
    for (uint32_t k = 0; scratch != nullptr && k < scratch->m_StateMachineCount; ++k)
    {
        DestroyStateMachineWorkspace(
            static_cast<StateMachineWorkspace*>(scratch->m_StateMachineScratch[k]), m_RecordAllocator);
        DestroyStateMachineOutput(static_cast<StateMachineOutput*>(scratch->m_StateMachineOutput[k]), m_RecordAllocator);
        scratch->m_StateMachineScratch[k] = nullptr;
        scratch->m_StateMachineOutput[k] = nullptr;
    }
}

void AnimatorControllerPlayable::ResetControllerMemoryRecords()
{
    if (m_GraphAllocator == nullptr)
        return;
    DestroyControllerFrameInput(m_Memory.controllerInput, m_RecordAllocator);
    if (m_Memory.compactedSize != 0)
        m_GraphAllocator->Deallocate(m_Memory.controllerState);
    else
        DestroyControllerState(m_Memory.controllerState, m_RecordAllocator);
    DestroyControllerStateMachineRecords();
    DestroyControllerScratch(m_Memory.controllerScratch, m_RecordAllocator);
    m_RecordAllocator.Reset();
    m_RecordBytes = 0;
    m_StepRecordBytes = 0;
    m_Memory.controllerConstant = nullptr;
    m_Memory.controllerInput = nullptr;
    m_Memory.controllerState = nullptr;
    m_Memory.controllerScratch = nullptr;
    m_Memory.compactedSize = 0;
}

void AnimatorControllerPlayable::FreeStateMixerTable()
{
    // Its memory goes with the record block.
    m_StateMixerTable = nullptr;
    m_StateMachineCount = 0;
}

void AnimatorControllerPlayable::ReleaseControllerMemory()
{
    ResetControllerMemoryRecords();
    FreeStateMixerTable();
}

void AnimatorControllerPlayable::CheckControllerConstant()
{
    if (m_Controller != nullptr && m_Controller->GetControllerConstant() != m_Memory.controllerConstant)
        RebuildControllerMemory();
}

void AnimatorControllerPlayable::BuildGraph()
{
    for (int port = GetInputCount() - 1; port >= 0; --port)
    {
        if (AnimationPlayable* input = GetAnimationInput(port))
        {
            DisconnectAnimationInput(*this, port);
            ReleaseTree(*input);
            input->DestroyTree(*m_GraphAllocator);
        }
    }
    // No state playable is left: the ones made from here on take their clips from the current set.
    m_ClipSourcesMixed = 0;
    const ControllerConstant* constant = m_Memory.controllerConstant;
    if (m_Controller == nullptr || constant == nullptr)
        return;
    AnimationLayerMixerPlayable* layerMixer = AnimationLayerMixerPlayable::Construct(*m_GraphAllocator);
    ConnectAnimationPlayables(layerMixer, this, -1, GetInputCount() > 0 ? 0 : -1);
    const StateMachineConstant* machine = nullptr;

    for (const OffsetPtr<LayerConstant>& layer : constant->m_LayerArray)
    {
        if (!HasStateMachine(*constant, *layer))
            continue;
        AnimationMixerPlayable* stateMixer = AnimationMixerPlayable::Construct(*m_GraphAllocator);
        ConnectAnimationPlayables(stateMixer, layerMixer, 0, -1);
        stateMixer->SetInputConnection(nullptr, -1);
        stateMixer->SetInputConnection(nullptr, -1);
        stateMixer->ClearNeedsRebind();
        const StateMixerEntry& entry = m_StateMixerTable[layer->m_StateMachineIndex];
        if (layer->m_StateMachineMotionSetIndex < entry.count)
            entry.mixers[layer->m_StateMachineMotionSetIndex] = stateMixer;
        machine = constant->m_StateMachineArray[layer->m_StateMachineIndex].Get();
    }
    layerMixer->SetSingleLayerOutputUnread(layerMixer->GetInputCount() == 1 && machine != nullptr
        && std::all_of(machine->m_StateConstantArray.begin(), machine->m_StateConstantArray.end(),
            [](const OffsetPtr<StateConstant>& state) { return state->m_WriteDefaultValues; }));
}

void AnimatorControllerPlayable::RefreshClipConstants()
{
    const AnimationSetBindings* bindings = m_Controller->GetAnimationSetBindings();
    const AnimationSet* set = bindings != nullptr ? bindings->animationSet : nullptr;
    if (set == m_ClipConstantsSource)
        return;
    if (m_ClipConstantsSource != nullptr)
        m_ClipSourcesMixed = 1;
    m_ClipConstantsSource = set;
    const uint32_t count = set != nullptr ? set->clipCount : 0;
    if (count <= kHeldClipConstants)
        m_ClipConstants.assign_external(m_HeldClipConstants, m_HeldClipConstants + count);
    else
        m_ClipConstants.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        AnimationClip* clip = set->clips[i].clip;
        m_ClipConstants[i] = clip != nullptr ? clip->GetMuscleClipConstant() : nullptr;
    }
}

void AnimatorControllerPlayable::UpdateStateMachines(float deltaTime)
{
    const ControllerConstant* constant = m_Memory.controllerConstant;
    if (m_Controller == nullptr || constant == nullptr || m_Memory.controllerState == nullptr)
        return;
    RefreshClipConstants();
    ControllerScratch& scratch = *m_Memory.controllerScratch;
    ControllerState& state = *m_Memory.controllerState;
    ValueArray& values = *state.m_Values;
    std::fill(scratch.m_TriggerValues,
        scratch.m_TriggerValues + (scratch.m_TriggerValues != nullptr ? values.m_BoolValues.count : 0), 0);
    scratch.m_FeetIK = 0;
    // The set the refresh above found, without asking the controller a second time.
    const AnimationSet* clips = m_ClipConstantsSource;
    const float* layerWeights = state.m_LayerWeights.Get();

    for (uint32_t k = 0; k < scratch.m_StateMachineCount; ++k)
    {
        const StateMachineConstant& machine = *constant->m_StateMachineArray[k];
        float* weights = scratch.m_MotionSetBuffer;
        // One motion set by far the most often: a store rather than a call to clear memory.
        if (machine.m_MotionSetCount == 1)
            weights[0] = 0.0f;
        else
            std::fill(weights, weights + machine.m_MotionSetCount, 0.0f);
        int32_t owner = -1;
        for (uint32_t i = 0; i < constant->m_LayerArray.count; ++i)
        {
            const LayerConstant& layer = *constant->m_LayerArray[i];
            if (layer.m_StateMachineIndex != k || layer.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
                continue;
            if (layer.m_StateMachineMotionSetIndex == 0)
            {
                weights[0] = 1.0f;
                owner = int32_t(i);
            }
            else
                weights[layer.m_StateMachineMotionSetIndex] = layer.m_SyncedLayerAffectsTiming ? layerWeights[i] : 0.0f;
        }
        const int32_t ownerLayer = owner >= 0 ? owner : 0;
        // Every field set one by one: a cleared record (an empty brace, or a brace list, which
        // clears the padding too) costs a string store whose start-up outweighs the rest here.
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_ClipOverrides = nullptr;
        input.m_ClipOverrideCount = 0;
        input.m_Clips = clips;
        input.m_ClipConstants = BlendTreeClipList(m_ClipConstants.data(), m_ClipConstants.size());
        input.m_Speed = m_Memory.controllerInput->m_Speed;
        input.m_Values = &values;
        input.m_MotionSetWeights = weights;
        GotoStateRequest ownerless {};
        input.m_Request = constant->m_LayerArray.count != 0 ? &m_Memory.controllerInput->m_GotoStateRequests[ownerLayer]
                                                            : &ownerless;
        input.m_FirstEval = int32_t(state.m_FirstEval);
        input.m_BehaviourLink = &m_Dispatcher;
        input.m_LayerIndex = ownerLayer;
        input.m_Allocator = m_GraphAllocator;

        auto& workspace = *static_cast<StateMachineWorkspace*>(scratch.m_StateMachineScratch[k]);
        auto& output = *static_cast<StateMachineOutput*>(scratch.m_StateMachineOutput[k]);
        workspace.m_Parameters = constant->m_Values.Get();
        workspace.m_TriggerResetFlags = scratch.m_TriggerValues;
        output.m_MotionSetPlayables = k < m_StateMachineCount ? m_StateMixerTable[k].mixers : nullptr;
        output.m_MotionSetPlayableCount = k < m_StateMachineCount ? m_StateMixerTable[k].count : 0;
        UpdateStateMachine(machine, input, output, MachineMemory(state, k), workspace);
        // A behaviour callback released the controller: every record above is gone. Asked of
        // the memory itself, which is what the dispatcher would answer, from a line read already.
        if (m_Memory.controllerState == nullptr)
            return;
        scratch.m_FeetIK |= output.m_IKOnFeet ? 1 : 0;
    }

    for (uint32_t i = 0; scratch.m_TriggerValues != nullptr && i < values.m_BoolValues.count; ++i)
    {
        if (scratch.m_TriggerValues[i] != 0)
            values.m_BoolValues[i] = false;
    }
    // What UpdateLayerWeights returns at first for weights already fixed, without the call.
    if (m_LayerWeightsFixed == 0 || !LayerMixerKnown())
        UpdateLayerWeights();
}

void AnimatorControllerPlayable::UpdateLayerWeights()
{
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (layerMixer == nullptr || m_LayerWeightsFixed != 0)
        return;
    const ControllerConstant& constant = *m_Memory.controllerConstant;
    const ControllerState& state = *m_Memory.controllerState;
    int port = 0;
    bool firstLayerOnly = true;
    for (uint32_t i = 0; i < constant.m_LayerArray.count; ++i)
    {
        const LayerConstant& layer = *constant.m_LayerArray[i];
        // Layers without a state machine got no port.
        if (!HasStateMachine(constant, layer) || port >= layerMixer->GetInputCount())
            continue;
        const StateMachineState& machine = MachineMemory(state, layer.m_StateMachineIndex);
        const float autoWeight = layer.m_StateMachineMotionSetIndex < machine.m_MotionSetCount
            ? machine.m_MotionSetAutoWeightArray.Get()[layer.m_StateMachineMotionSetIndex]
            : 0.0f;
        layerMixer->SetInputWeight(port, i == 0 ? 1.0f : state.m_LayerWeights.Get()[i] * autoWeight);
        layerMixer->GetLayerDescriptor(port)->additive = layer.m_LayerBlendingMode == 1 ? 1 : 0;
        firstLayerOnly &= i == 0;
        ++port;
    }
    m_LayerWeightsFixed = firstLayerOnly && port == 1 ? 1 : 0;
}

void AnimatorControllerPlayable::PrepareFrame(const PlayableFrameInfo& frame)
{
    PrepareFrameUpdate(frame);
}

void AnimatorControllerPlayable::PrepareFrameUpdate(const PlayableFrameInfo& frame)
{
    FollowLastPrepared();
    // The fields of the controller after the next that point to its graph and records; those
    // of the next one, asked for a step ago, have arrived, so its graph lines and records are
    // asked for now, a whole step before it reads them, and not again in its own step
    // (outstanding misses are at their limit). A controller that none precedes asks for its
    // own, before the layer mixer is looked up: that lookup walks the port array to the mixer
    // node, lines the recorded graph holds, and would otherwise meet each miss alone. From the
    // second frame on, the walk's first follows the last of the frame before, which asked for
    // its lines a whole frame earlier: they may have gone cold again, for that one controller.
    const AnimatorControllerPlayable* next = m_PreparedAfter;
    if (next != nullptr && next->m_PreparedAfter != nullptr)
        next->m_PreparedAfter->PrefetchFields(true);
    if (m_PreparedBefore == nullptr)
    {
        m_GraphLines.Prefetch();
        PrefetchControllerRecords();
    }
    if (next != nullptr)
    {
        next->m_GraphLines.Prefetch();
        next->PrefetchControllerRecords();
    }
    if (m_Controller == nullptr || GetLayerMixer() == nullptr || m_Memory.controllerState == nullptr)
        return;
    CheckControllerConstant();
    if (m_Memory.controllerState == nullptr || m_Memory.controllerState->m_InPlayback)
        return;
    const float delta = float(frame.time - frame.lastTime);
    if (m_Memory.controllerState->m_FirstEval == 0 && delta != 0.0f)
        m_Memory.controllerState->m_FirstEval = 1;
    UpdateStateMachines(delta);
}

bool AnimatorControllerPlayable::IsFirstEvaluationDue() const
{
    return m_Controller != nullptr && m_Memory.controllerState != nullptr && m_Memory.controllerState->m_FirstEval == 1;
}

void AnimatorControllerPlayable::AdvanceFirstEvaluation()
{
    if (IsFirstEvaluationDue())
        m_Memory.controllerState->m_FirstEval = 2;
}

void AnimatorControllerPlayable::ReleaseScriptHandle()
{
    if (m_Bound != 0 && m_Controller != nullptr)
    {
        m_Controller = nullptr;
        RebuildControllerMemory();
    }
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimatorControllerPlayable::Bind(const PlayableEvaluationContext&)
{
    m_Bound = 1;
}

void AnimatorControllerPlayable::Evaluate(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput** output)
{
    EvaluateInputsInOrder(*this, context, input, output);
    m_GraphLines.RecordIfChanged(*this);
    const ControllerConstant* constant = m_Memory.controllerConstant;
    if (m_Controller == nullptr || constant == nullptr || m_Memory.controllerState == nullptr)
        return;
    const AnimationSetBindings* bindings = m_Controller->GetAnimationSetBindings();
    const AnimationSet* set = bindings != nullptr ? bindings->animationSet : nullptr;
    const ValueArrayConstant* parameters = constant->m_Values.Get();
    if (set == nullptr || set->parameterCurveIndex == nullptr || parameters == nullptr
        || context.valueConstant == nullptr)
        return;
    ValueArray& values = *m_Memory.controllerState->m_Values;
    const ValueArray& evaluated = *(*output)->values;
    const uint32_t count = std::min(parameters->m_ValueArray.count, set->parameterCount);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t curve = set->parameterCurveIndex[i];
        if (curve < 0 || uint32_t(curve) >= context.valueConstant->m_ValueArray.count)
            continue;
        const ValueConstant& source = context.valueConstant->m_ValueArray[uint32_t(curve)];
        const ValueConstant& parameter = parameters->m_ValueArray[i];
        if (source.m_Type == parameter.m_Type)
            CopyEvaluatedParameter(evaluated, source.m_Index, values, parameter.m_Index, parameter.m_Type);
    }
}

void AnimatorControllerPlayable::PrepareEvaluation(
    const PlayableEvaluationContext& context, const PlayableEvaluationOutput*)
{
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (m_Controller == nullptr || layerMixer == nullptr)
        return;
    ClearNeedsRebind();
    layerMixer->ClearNeedsRebind();
    const ControllerConstant* constant = m_Memory.controllerConstant;
    // One descriptor per port, sized once: the layer inputs prepared below leave the ports alone.
    const int ports = layerMixer->GetInputCount();
    if (constant != nullptr && ports > 0)
        layerMixer->ResizeLayerDescriptors(uint32_t(ports));
    int port = 0;
    for (uint32_t i = 0; constant != nullptr && i < constant->m_LayerArray.count; ++i)
    {
        const LayerConstant& layer = *constant->m_LayerArray[i];
        if (!HasStateMachine(*constant, layer) || port >= ports)
            continue;
        if (AnimationPlayable* input = layerMixer->GetAnimationInput(port))
        {
            input->PrepareEvaluation(context, layerMixer->GetLayerOutput(port));
            layerMixer->GetLayerDescriptor(port)->bodyMask = &layer.m_BodyMask;
            if (port == 0 && m_Memory.controllerState != nullptr)
                layerMixer->SetSingleLayerOutputCapturable(
                    MachineMemory(*m_Memory.controllerState, layer.m_StateMachineIndex).m_InTransition);
        }
        ++port;
    }
}

void AnimatorControllerPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    if (m_Controller == nullptr || m_Memory.controllerState == nullptr)
        return;
    for (const PPtr<AnimationClip>& clip : m_Controller->GetAnimationClips())
        clips.push_back(clip);
}

namespace
{
// Past this many clips, asking each one costs more than walking the few playing states.
constexpr uint32_t kEventCheckedClipCount = 16;
} // namespace

bool AnimatorControllerPlayable::MayPlayClipEvents() const
{
    // Only the state machines connect clips below the layer mixer, each resolved from the set
    // they were given. The clips are asked each time rather than remembered, so that events a
    // script adds to a clip already playing are not missed.
    const AnimationSet* set = m_ClipConstantsSource;
    if (m_ClipSourcesMixed != 0 || GetInputCount() > 1)
        return true;
    if (set == nullptr)
        return false;
    if (set->clipCount > kEventCheckedClipCount)
        return true;
    for (uint32_t i = 0; i < set->clipCount; ++i)
    {
        const AnimationClip* clip = set->clips[i].clip;
        if (clip != nullptr && !clip->m_Events.empty())
            return true;
    }
    return false;
}

void AnimatorControllerPlayable::CollectAnimationEvents(dynamic_array<AnimationClipEventRange>& events, float weight)
{
    if (MayPlayClipEvents())
        AnimationPlayable::CollectAnimationEvents(events, weight);
}

void AnimatorControllerPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    playables.push_back(this);
    AnimationPlayable::CollectControllerPlayables(playables);
}

void AnimatorControllerPlayable::CreateStateMachineBehaviours(Animator* animator)
{
    // An Animator is a Behaviour, so its object part starts where it does.
    CreateStateMachineBehavioursFor(reinterpret_cast<Object*>(animator));
    AnimationPlayable::CreateStateMachineBehaviours(animator);
}

void AnimatorControllerPlayable::CreateStateMachineBehavioursFor(Object* owner)
{
    if (m_Controller == nullptr || !m_StateMachineBehaviours.empty() || m_Memory.controllerConstant == nullptr)
        return;
    const dynamic_array<PPtr<MonoBehaviour>>& behaviours = m_Controller->GetStateMachineBehaviours();
    m_StateMachineBehaviours.reserve(behaviours.size());
    m_Dispatcher.SetOwner(owner);
    m_Dispatcher.SetPlayable(this);
    for (const PPtr<MonoBehaviour>& reference : behaviours)
    {
        MonoBehaviour* behaviour = ClonableBehaviour(reference);
        if (behaviour == nullptr)
        {
            m_StateMachineBehaviours.push_back(reference);
            continue;
        }
        Object* clone = CloneObject(behaviour);
        MonoBehaviour* cloned = Object::DynamicCast<MonoBehaviour>(clone);
        m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(cloned != nullptr ? cloned->GetInstanceID() : 0));
        if (clone != nullptr)
            clone->SetHideFlags(61);
    }
    if (!m_StateMachineBehaviours.empty())
        s_PlayablesWithBehaviours.fetch_add(1, std::memory_order_relaxed);
}

void AnimatorControllerPlayable::DestroyStateMachineBehaviours()
{
    for (const PPtr<MonoBehaviour>& reference : m_StateMachineBehaviours)
    {
        if (MonoBehaviour* behaviour = ClonableBehaviour(reference))
            DestroyObjectWithChecks(behaviour, false);
    }
    if (!m_StateMachineBehaviours.empty())
        s_PlayablesWithBehaviours.fetch_sub(1, std::memory_order_relaxed);
    m_StateMachineBehaviours.clear();
    m_StateMachineBehaviours.shrink_to_fit();
}

void AnimatorControllerPlayable::Unbind()
{
    CheckControllerConstant();
    AnimationPlayable::Unbind();
}

void AnimatorControllerPlayable::LinkDependencies(ObjectLinkList& users)
{
    if (m_Controller != nullptr)
        ObjectLinkList::Link(users, m_Controller->GetUserLinks());
    AnimationPlayable::LinkDependencies(users);
}

Object* AnimatorControllerPlayable::GetAsset()
{
    return m_Controller;
}

void AnimatorControllerPlayable::DestroySelf(animrt::memory::Allocator& allocator)
{
    FreeStateMixerTable();
    AnimationPlayable::DestroySelf(allocator);
}

void AnimatorControllerPlayable::CompactControllerMemory(animrt::memory::Allocator& allocator)
{
    if (m_Memory.controllerState == nullptr || m_Memory.compactedSize != 0)
        return;
    dynamic_array<uint8_t> blob(kMemDynamicArray);
    WriteControllerStateBlob(*m_Memory.controllerState, blob);
    void* block = allocator.Allocate(blob.size(), 16);
    if (block == nullptr)
        return; // keeps the piecewise state
    std::memcpy(block, blob.data(), blob.size());
    m_Memory.compactedSize = blob.size();
    // Its piecewise memory stays in the record block until the block goes.
    DestroyControllerState(m_Memory.controllerState, m_RecordAllocator);
    m_Memory.controllerState = static_cast<ControllerState*>(block);
}

void AnimatorControllerPlayable::RestoreControllerMemory(
    const ControllerState& recorded, animrt::memory::Allocator& allocator)
{
    if (m_Memory.controllerState == nullptr)
        return;
    dynamic_array<uint8_t> blob(kMemDynamicArray);
    WriteControllerStateBlob(recorded, blob);
    void* block = nullptr;
    if (m_Memory.compactedSize != 0)
    {
        animrt::memory::InPlaceAllocator inPlace(m_Memory.controllerState, size_t(m_Memory.compactedSize));
        block = inPlace.Allocate(blob.size(), 16);
    }
    if (block == nullptr)
    {
        void* fresh = allocator.Allocate(blob.size(), 16);
        if (fresh == nullptr)
            return; // keeps the state it has
        if (m_Memory.compactedSize != 0)
            m_GraphAllocator->Deallocate(m_Memory.controllerState);
        else
            DestroyControllerState(m_Memory.controllerState, m_RecordAllocator);
        block = fresh;
    }
    std::memcpy(block, blob.data(), blob.size());
    m_Memory.compactedSize = blob.size();
    m_Memory.controllerState = static_cast<ControllerState*>(block);
    m_Memory.controllerState->m_InPlayback = true;
    ReleaseStatePlayables();
}

void AnimatorControllerPlayable::ReleaseStatePlayables()
{
    for (uint32_t k = 0; k < m_StateMachineCount; ++k)
    {
        for (uint32_t i = 0; i < m_StateMixerTable[k].count; ++i)
        {
            AnimationMixerPlayable* stateMixer = m_StateMixerTable[k].mixers[i];
            for (int port = stateMixer != nullptr ? std::min(stateMixer->GetInputCount(), 2) - 1 : -1; port >= 0;
                 --port)
            {
                AnimationPlayable* input = stateMixer->GetAnimationInput(port);
                if (input == nullptr)
                    continue;
                DisconnectAnimationInput(*stateMixer, port);
                ReleaseTree(*input);
                input->DestroyTree(*m_GraphAllocator);
            }
        }
    }
}
