// A crowd of controllers: 1,000 controller playables of 4 layers stepped for one frame, beside the
// 33.3 ms frame budget and beside the same state machines stepped by bare UpdateStateMachine
// calls (the controller's own share is the difference).
#include "Runtime/AnimationClips/Benchmarks/AnimationBenchmarkEngine.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animator/Playables/StateMachineEvaluation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Builds one controller in memory and clones its work across a crowd, then times one frame of it
// two ways. ControllerCrowd makes the shared AnimatorController and the playables that run it;
// BareMachines reads that controller's constant but keeps its own state, output and workspace
// records, so the two runs share no mutable machine state. Both scenes are built on first use and
// live until the process ends, so machine time carries on from one benchmark run to the next. The
// bare scene takes its constant from the crowd, which therefore has to exist first.
constexpr int kControllers = 1000;
constexpr uint32_t kLayers = 4;
constexpr float kFrame = 1.0f / 30.0f;
// A thirtieth of a second in milliseconds, the same length as kFrame. ReportFrame prints it next
// to the measured time; nothing is checked against it.
constexpr double kFrameBudgetMs = 33.3;

// Fills the array with count offset pointers, each set to a new record from the same allocator,
// and returns the first record so that one-element arrays can be filled in directly. count must be
// at least 1, because the return reads pointers[0].
template<class T> T* NewRecords(BlobArray<OffsetPtr<T>>& array, animrt::memory::Allocator& allocator, uint32_t count)
{
    auto* pointers = blob::NewElements<OffsetPtr<T>>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        pointers[i].Set(blob::NewRecord<T>(allocator));
    array.Set(pointers, count);
    return pointers[0].Get();
}

// Two states of one clip leaf each that hand over to each other at exit time 0.9 with a quarter
// of a state's length of cross-fade, so some machine is always in a transition; layer k's states
// run at speed 1 + k / 4 to keep the layers out of step.
StateMachineConstant* BuildPingPongMachine(animrt::memory::Allocator& allocator, uint32_t layer)
{
    auto* machine = blob::NewRecord<StateMachineConstant>(allocator);
    // Has to agree with BareMachines, which gives each machine one mixer, one weight and a
    // workspace made for one motion set.
    machine->m_MotionSetCount = 1;
    NewRecords(machine->m_StateConstantArray, allocator, 2);
    for (uint32_t s = 0; s < 2; ++s)
    {
        StateConstant& state = *machine->m_StateConstantArray[s];
        // IDs differ across the whole controller: layer 0 has 100 and 101, layer 3 has 400 and
        // 401.
        state.m_NameID = state.m_PathID = state.m_FullPathID = 100 * (layer + 1) + s;
        state.m_Speed = 1.0f + 0.25f * float(layer);
        auto* index = blob::NewElements<int32_t>(allocator, 1);
        state.m_BlendTreeConstantIndexArray.Set(index, 1);
        BlendTreeConstant* tree = NewRecords(state.m_BlendTreeConstantArray, allocator, 1);
        BlendTreeNodeConstant* leaf = NewRecords(tree->m_NodeArray, allocator, 1);
        leaf->m_ClipID = 0;
        leaf->m_Duration = 1.0f;
        TransitionConstant* out = NewRecords(state.m_TransitionConstantArray, allocator, 1);
        // With two states, 1 - s is the other one: 0 leads to 1 and 1 leads to 0. No condition is
        // set, so exit time alone drives the hand-over. At speed 1 a one-second leaf reaches 0.9
        // after 27 frames of 1/30 s; at layer 3's speed of 1.75 it takes about 15.4.
        out->m_DestinationState = 1 - s;
        out->m_HasExitTime = true;
        out->m_ExitTime = 0.9f;
        out->m_TransitionDuration = 0.25f;
    }
    return machine;
}

// Owns the benchmark's controller and its playables. The constant is completed inside the
// controller's own allocator before it is handed over, and the playables are attached only after
// OnAfterLoad has run.
struct ControllerCrowd
{
    AnimatorController* controller = nullptr;
    animrt::memory::AnimRuntimeAllocator allocator {kMemAnimation};
    std::vector<AnimatorControllerPlayable*> playables;

    ControllerCrowd()
    {
        StartAnimationBenchmarkEngine();
        controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        animrt::memory::Allocator& blobs = controller->GetAllocator();
        auto* constant = blob::NewRecord<ControllerConstant>(blobs);
        NewRecords(constant->m_LayerArray, blobs, kLayers);
        NewRecords(constant->m_StateMachineArray, blobs, kLayers);
        for (uint32_t k = 0; k < kLayers; ++k)
        {
            // Layer k runs machine k, so no two layers share a machine and each controller steps
            // four of them.
            constant->m_LayerArray[k]->m_StateMachineIndex = k;
            constant->m_LayerArray[k]->m_DefaultWeight = 1.0f;
            // Points the slot at the finished machine in place of the blank record NewRecords gave
            // it.
            constant->m_StateMachineArray[k].Set(BuildPingPongMachine(blobs, k));
        }
        // One float parameter, which no transition tests. The default values are made from this
        // same list, and BareMachines makes its value array from it too.
        ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatType, 1, blobs);
        parameters->m_ValueArray[0].m_ID = 7;
        constant->m_Values.Set(parameters);
        constant->m_DefaultValues.Set(CreateValueArray(*parameters, blobs));
        controller->SetControllerConstant(constant, 0);
        controller->OnAfterLoad(kAwakeFromFileLoad);
        for (int i = 0; i < kControllers; ++i)
        {
            AnimatorControllerPlayable* playable = AnimatorControllerPlayable::Construct(allocator);
            playable->SetController(controller);
            playables.push_back(playable);
        }
    }
};

// The same state machines with their own records, stepped without a controller.
struct BareMachines
{
    // What one UpdateStateMachine call needs for one layer of one controller. The constant is
    // shared by all machines of that layer; the records and the request belong to this machine
    // alone.
    struct Machine
    {
        const StateMachineConstant* constant;
        StateMachineState* memory;
        StateMachineOutput* output;
        StateMachineWorkspace* workspace;
        AnimationMixerPlayable* stateMixer;
        TransitionRequest request;
    };
    animrt::memory::AnimRuntimeAllocator allocator {kMemAnimation};
    std::vector<Machine> machines;
    ValueArray* values = nullptr;
    float weight = 1.0f;

    // Makes 1,000 x 4 = 4,000 machines, in the order of controller and then layer. The value array
    // and the weight are shared by all of them.
    explicit BareMachines(const ControllerConstant& constant)
    {
        values = CreateValueArray(*constant.m_Values, allocator);
        for (int i = 0; i < kControllers; ++i)
        {
            for (uint32_t k = 0; k < kLayers; ++k)
            {
                const StateMachineConstant& machine = *constant.m_StateMachineArray[k];
                Machine record {&machine, CreateStateMachineState(machine, allocator),
                    CreateStateMachineOutput(allocator), CreateStateMachineWorkspace(machine, 1, allocator),
                    AnimationMixerPlayable::Construct(allocator), {}};
                record.stateMixer->SetInputConnection(nullptr, -1);
                record.stateMixer->SetInputConnection(nullptr, -1);
                record.workspace->m_Parameters = constant.m_Values.Get();
                machines.push_back(record);
            }
        }
        // A second pass, because each output keeps the address of the stateMixer field inside its
        // vector element. push_back may move the elements, so the addresses are taken only once
        // the vector is full; adding a machine later could leave them dangling.
        for (Machine& machine : machines)
        {
            machine.output->m_MotionSetPlayables = &machine.stateMixer;
            machine.output->m_MotionSetPlayableCount = 1;
        }
    }
};

// Links no behaviours and never loses the graph, as the controller's dispatcher without them.
class QuietLink final : public StateMachineBehaviourLink
{
public:
    bool IsGraphValid() const override { return true; }
    bool HasBehaviours() const override { return false; }
    void SendStateMachineMessage(uint32_t, int32_t, uint32_t) override { }
};

// Built at the first call, before any timed loop, so neither benchmark's figure includes the
// set-up.
ControllerCrowd& Crowd()
{
    static ControllerCrowd crowd;
    return crowd;
}

void ReportFrame(benchmark::State& state)
{
    state.counters["machines"] = double(kControllers * kLayers);
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
}

void BM_ControllerPlayablesStepOneFrame(benchmark::State& state)
{
    ControllerCrowd& crowd = Crowd();
    for (auto _ : state)
    {
        for (AnimatorControllerPlayable* playable : crowd.playables)
            playable->UpdateStateMachines(kFrame);
    }
    ReportFrame(state);
}
BENCHMARK(BM_ControllerPlayablesStepOneFrame)->Unit(benchmark::kMillisecond);

void BM_BareUpdateStateMachineOneFrame(benchmark::State& state)
{
    // Calling Crowd() here also starts the engine before BareMachines allocates, even when this
    // benchmark is run alone.
    static BareMachines bare(*Crowd().controller->GetControllerConstant());
    static QuietLink link;
    StateMachineInput input {};
    input.m_Speed = 1.0f;
    input.m_Values = bare.values;
    // A pointer to a single float is enough because every machine has one motion set.
    input.m_MotionSetWeights = &bare.weight;
    input.m_FirstEval = 2;
    input.m_BehaviourLink = &link;
    input.m_Allocator = &bare.allocator;
    input.m_DeltaTime = kFrame;
    for (auto _ : state)
    {
        for (BareMachines::Machine& machine : bare.machines)
        {
            // Only the request changes from machine to machine; the rest of the input is filled
            // once, outside the timed loop.
            input.m_Request = &machine.request;
            UpdateStateMachine(*machine.constant, input, *machine.output, *machine.memory, *machine.workspace);
        }
    }
    ReportFrame(state);
}
BENCHMARK(BM_BareUpdateStateMachineOneFrame)->Unit(benchmark::kMillisecond);
} // namespace
