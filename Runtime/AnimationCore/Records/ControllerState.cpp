/*
 * Builds and frees the records of a running controller and flattens its state into one relocatable
 * blob. The creators take zero-filled memory from the caller's allocator and then write just the
 * fields that must not start at zero. Each record goes back through its destroy function with the
 * same allocator, members before the record that points at them. The blob writer copies records
 * raw and then rewrites their self-relative pointers, because a copied offset still counts from
 * the old address.
 */
#include "Runtime/AnimationCore/Records/ControllerState.h"

#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"

#include <algorithm>
#include <cstring>

namespace
{
// No constructor runs, so T must be a type for which all-zero bytes are a valid start. For a
// self-relative pointer that start is null, since an offset of 0 means no target.
template<class T> T* AllocateZeroed(size_t count, size_t alignment, animrt::memory::Allocator& allocator)
{
    // An empty array is represented by null, so a controller without layers has null layer
    // weights. The destroy functions pass such a null on to Deallocate unchanged.
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * count, alignment);
    std::memset(memory, 0, sizeof(T) * count);
    return static_cast<T*>(memory);
}

// Selects the parameters that need a byte in the trigger buffer; CreateControllerScratch counts
// with it.
bool IsTriggerOrBool(const ValueConstant& value)
{
    return value.m_Type == kBoolType || value.m_Type == kTriggerType;
}

// Lays records out one behind the other in a byte array and points self-relative pointers at
// them, working in offsets because the array may move while it grows.
class BlobLayout
{
public:
    explicit BlobLayout(dynamic_array<uint8_t>& bytes)
        : m_Bytes(bytes)
    {
        // Earlier content is dropped, so a caller can reuse one array for many blobs and the first
        // record lands at offset 0.
        m_Bytes.clear();
    }

    // Where the copy of size bytes starts, at the alignment.
    size_t Append(const void* source, size_t size, size_t alignment)
    {
        // Rounds the current end up to the alignment, which must be a power of two: with 21 bytes
        // written and alignment 8, (21 + 7) & ~7 gives 24. The result is aligned relative to the
        // start of the blob, not to an address.
        const size_t at = (m_Bytes.size() + alignment - 1) & ~(alignment - 1);
        // New bytes start as zero, so a null source reserves zeroed space. Growing may move the
        // array, which is why offsets and not addresses are handed back.
        m_Bytes.resize_initialized(at + size, 0);
        if (source != nullptr && size != 0)
            std::memcpy(m_Bytes.data() + at, source, size);
        return at;
    }
    // The pointer stored at `pointer` refers to `target`, or to nothing.
    void Point(size_t pointer, size_t target, bool hasTarget)
    {
        // The distance counts from the pointer's own place: a pointer at 8 with its target at 48
        // stores 40. A stored 0 reads as null.
        const int64_t offset = hasTarget ? int64_t(target) - int64_t(pointer) : 0;
        std::memcpy(m_Bytes.data() + pointer, &offset, sizeof(offset));
    }
    // Appends an array behind the blob and points the pointer at it (null when empty).
    template<class T> void AppendArray(size_t pointer, const T* elements, size_t count, size_t alignment)
    {
        // Count alone decides whether there is a target. A null source with a nonzero count
        // therefore gives a zeroed array, not a null pointer.
        const size_t at = count != 0 ? Append(elements, sizeof(T) * count, alignment) : 0;
        Point(pointer, at, count != 0);
    }

private:
    dynamic_array<uint8_t>& m_Bytes;
};

template<class T>
void AppendBlobArray(
    BlobLayout& layout, size_t record, const BlobArray<T>& array, size_t memberOffset, size_t alignment)
{
    // Just the data pointer inside the array member is rewritten; its count already arrived with
    // the raw copy of the record.
    layout.AppendArray(record + memberOffset + offsetof(BlobArray<T>, data), array.begin(), array.count, alignment);
}

void AppendValueArray(BlobLayout& layout, size_t pointer, const ValueArray* values)
{
    if (values == nullptr)
    {
        layout.Point(pointer, 0, false);
        return;
    }
    // The raw copy brings the six counts along with offsets that are wrong at the new place. Each
    // of the six arrays must be appended below, so a new array kind in ValueArray needs its own
    // line here.
    const size_t record = layout.Append(values, sizeof(ValueArray), 8);
    layout.Point(pointer, record, true);
    AppendBlobArray(layout, record, values->m_BoolValues, offsetof(ValueArray, m_BoolValues), 1);
    AppendBlobArray(layout, record, values->m_IntValues, offsetof(ValueArray, m_IntValues), 4);
    AppendBlobArray(layout, record, values->m_FloatValues, offsetof(ValueArray, m_FloatValues), 4);
    AppendBlobArray(layout, record, values->m_PositionValues, offsetof(ValueArray, m_PositionValues), 16);
    AppendBlobArray(layout, record, values->m_QuaternionValues, offsetof(ValueArray, m_QuaternionValues), 16);
    AppendBlobArray(layout, record, values->m_ScaleValues, offsetof(ValueArray, m_ScaleValues), 16);
}
} // namespace

// The caller owns the result and must release it with DestroyStateMachineState. Fields not set
// here stay zero, including the next and exit state indices, the times and the transition flags.
StateMachineState* CreateStateMachineState(const StateMachineConstant& constant, animrt::memory::Allocator& allocator)
{
    StateMachineState* state = AllocateZeroed<StateMachineState>(1, 8, allocator);
    state->m_MotionSetCount = constant.m_MotionSetCount;
    state->m_MotionSetAutoWeightArray.Set(AllocateZeroed<float>(constant.m_MotionSetCount, 4, allocator));
    state->m_CurrentStateIndex = constant.m_DefaultState;
    // Zero would name the first transition, so "none" has to be written explicitly. The same holds
    // for the source state below, where 0 is a real state.
    state->m_TransitionIndex = -1;
    state->m_TransitionSourceStateIndex = -1;
    state->m_TransitionType = 1;
    return state;
}

void DestroyStateMachineState(StateMachineState* state, animrt::memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    allocator.Deallocate(state->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(state);
}

// The constant must hold a parameter table, because it is dereferenced here, while its default
// values are optional. Layers and state machines are counted separately and need not match in
// number.
ControllerState* CreateControllerState(const ControllerConstant& constant, animrt::memory::Allocator& allocator)
{
    ControllerState* state = AllocateZeroed<ControllerState>(1, 8, allocator);
    state->m_StateMachineCount = constant.m_StateMachineArray.count;
    state->m_LayerCount = constant.m_LayerArray.count;
    OffsetPtr<StateMachineState>* machines
        = AllocateZeroed<OffsetPtr<StateMachineState>>(state->m_StateMachineCount, 8, allocator);
    // The pointer is relative to its own address, so it is set in the final record. Moving the
    // record bytewise afterwards would break it, which is why WriteControllerStateBlob rewrites
    // such pointers.
    state->m_StateMachineMemory.Set(machines);
    float* weights = AllocateZeroed<float>(state->m_LayerCount, 4, allocator);
    state->m_LayerWeights.Set(weights);
    ValueArray* values = CreateValueArray(*constant.m_Values, allocator);
    // Without defaults the parameters keep what CreateValueArray gave them.
    if (!constant.m_DefaultValues.IsNull())
        ValueArrayCopy(*constant.m_DefaultValues, *values);
    state->m_Values.Set(values);
    for (uint32_t i = 0; i < state->m_LayerCount; ++i)
        weights[i] = constant.m_LayerArray[i]->m_DefaultWeight;
    for (uint32_t i = 0; i < state->m_StateMachineCount; ++i)
        machines[i].Set(CreateStateMachineState(*constant.m_StateMachineArray[i], allocator));
    return state;
}

void DestroyControllerState(ControllerState* state, animrt::memory::Allocator& allocator)
{
    if (state == nullptr)
        return;
    OffsetPtr<StateMachineState>* machines = state->m_StateMachineMemory.Get();
    // The state machines go first, since the array freed further down holds the only pointers to
    // them here. A null array is skipped even if the count is not zero.
    for (uint32_t i = 0; i < state->m_StateMachineCount && machines != nullptr; ++i)
        DestroyStateMachineState(machines[i].Get(), allocator);
    DestroyValueArray(state->m_Values.Get(), allocator);
    allocator.Deallocate(state->m_LayerWeights.Get());
    allocator.Deallocate(machines);
    allocator.Deallocate(state);
}

ControllerFrameInput* CreateControllerFrameInput(
    const ControllerConstant& constant, animrt::memory::Allocator& allocator)
{
    ControllerFrameInput* input = AllocateZeroed<ControllerFrameInput>(1, 8, allocator);
    // The zero fill would otherwise leave a speed of 0.
    input->m_Speed = 1.0f;
    // One request per layer, all zero at first; null when the controller has no layers.
    input->m_GotoStateRequests = AllocateZeroed<GotoStateRequest>(constant.m_LayerArray.count, 4, allocator);
    return input;
}

void DestroyControllerFrameInput(ControllerFrameInput* input, animrt::memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    allocator.Deallocate(input->m_GotoStateRequests);
    allocator.Deallocate(input);
}

ControllerScratch* CreateControllerScratch(const ControllerConstant& constant, animrt::memory::Allocator& allocator)
{
    ControllerScratch* scratch = AllocateZeroed<ControllerScratch>(1, 8, allocator);
    const uint32_t machineCount = constant.m_StateMachineArray.count;
    scratch->m_StateMachineCount = machineCount;
    // The slots start null and are filled by the state machine evaluation, not here.
    scratch->m_StateMachineScratch = AllocateZeroed<void*>(machineCount, 8, allocator);
    scratch->m_StateMachineOutput = AllocateZeroed<void*>(machineCount, 8, allocator);
    uint32_t motionSets = 0;
    // One buffer serves all state machines, so it is sized for the largest: motion set counts of
    // 3, 7 and 5 give 7 floats. It cannot hold the weights of two machines at once.
    for (uint32_t i = 0; i < machineCount; ++i)
        motionSets = std::max(motionSets, constant.m_StateMachineArray[i]->m_MotionSetCount);
    scratch->m_MotionSetBuffer = AllocateZeroed<float>(motionSets, 4, allocator);
    const ValueArrayConstant* parameters = constant.m_Values.Get();
    // Parameters of types float, bool, int and trigger give a count of 2. A constant without a
    // parameter table gives 0 and so a null buffer.
    const size_t triggers = parameters != nullptr
        ? size_t(std::count_if(parameters->m_ValueArray.begin(), parameters->m_ValueArray.end(), IsTriggerOrBool))
        : 0;
    scratch->m_TriggerValues = AllocateZeroed<uint8_t>(triggers, 1, allocator);
    return scratch;
}

// Frees the two slot arrays but not what their slots point at; those records have to be released
// before this call.
void DestroyControllerScratch(ControllerScratch* scratch, animrt::memory::Allocator& allocator)
{
    if (scratch == nullptr)
        return;
    allocator.Deallocate(scratch->m_MotionSetBuffer);
    allocator.Deallocate(scratch->m_TriggerValues);
    allocator.Deallocate(scratch->m_StateMachineScratch);
    allocator.Deallocate(scratch->m_StateMachineOutput);
    allocator.Deallocate(scratch);
}

// The blob holds the root, the state machine pointer array, each machine followed by its motion
// set weights, then the layer weights and the parameter values. The source state is only read.
void WriteControllerStateBlob(const ControllerState& state, dynamic_array<uint8_t>& blob)
{
    BlobLayout layout(blob);
    const size_t root = layout.Append(&state, sizeof(ControllerState), 8);
    const uint32_t machineCount = state.m_StateMachineCount;
    const OffsetPtr<StateMachineState>* machines = state.m_StateMachineMemory.Get();
    // The root occupies offset 0, so a real array can never start there and 0 can stand for "no
    // array" in the tests below.
    const size_t array = machineCount != 0 && machines != nullptr
        ? layout.Append(nullptr, sizeof(OffsetPtr<StateMachineState>) * machineCount, 8)
        : 0;
    layout.Point(root + offsetof(ControllerState, m_StateMachineMemory), array, array != 0);
    for (uint32_t i = 0; array != 0 && i < machineCount; ++i)
    {
        const StateMachineState* machine = machines[i].Get();
        // Each element is a pointer of its own and its offset counts from its own place: with the
        // array at 64 and 8-byte pointers, machine 2 is pointed at from 80.
        const size_t element = array + i * sizeof(OffsetPtr<StateMachineState>);
        if (machine == nullptr)
        {
            layout.Point(element, 0, false);
            continue;
        }
        const size_t record = layout.Append(machine, sizeof(StateMachineState), 8);
        layout.Point(element, record, true);
        // The copied weight pointer still holds the source's offset until this call replaces it.
        layout.AppendArray(record + offsetof(StateMachineState, m_MotionSetAutoWeightArray),
            machine->m_MotionSetAutoWeightArray.Get(), machine->m_MotionSetCount, 4);
    }
    layout.AppendArray(
        root + offsetof(ControllerState, m_LayerWeights), state.m_LayerWeights.Get(), state.m_LayerCount, 4);
    AppendValueArray(layout, root + offsetof(ControllerState, m_Values), state.m_Values.Get());
}
