/*
 * Builds controller constants in code instead of reading them: an empty one, and one with a single
 * layer, state machine, state and leaf blend node. All records and arrays come from the caller's
 * allocator, so the result lives no longer than that storage and is not freed by itself.
 */
#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"

namespace
{
// Replaces the array with a single new record; a second call on the same array would leave just
// the later one. The pointer is set in its final place because its offset is relative to its own
// address.
template<class T> T* NewRecordsInto(BlobArray<OffsetPtr<T>>& array, animrt::memory::Allocator& allocator)
{
    OffsetPtr<T>* pointer = blob::NewElements<OffsetPtr<T>>(allocator, 1);
    T* record = blob::NewRecord<T>(allocator);
    pointer->Set(record);
    array.Set(pointer, 1);
    return record;
}
} // namespace

ControllerConstant* CreateEmptyControllerConstant(animrt::memory::ChainedAllocator& allocator)
{
    ControllerConstant* constant = blob::NewRecord<ControllerConstant>(allocator);
    constant->m_Values.Set(blob::NewRecord<ValueArrayConstant>(allocator));
    constant->m_DefaultValues.Set(blob::NewRecord<ValueArray>(allocator));
    return constant;
}

ControllerConstant* CreateOneStateControllerConstant(
    animrt::memory::ChainedAllocator& allocator, uint32_t layerID, uint32_t stateID, uint32_t fullPathID)
{
    ControllerConstant* constant = CreateEmptyControllerConstant(allocator);
    LayerConstant* layer = NewRecordsInto(constant->m_LayerArray, allocator);
    layer->m_Binding = layerID;
    layer->m_DefaultWeight = 1.0f;
    layer->m_SkeletonMask.Set(blob::NewRecord<SkeletonMask>(allocator));
    StateMachineConstant* machine = NewRecordsInto(constant->m_StateMachineArray, allocator);
    machine->m_DefaultState = 0;
    machine->m_MotionSetCount = 1;
    StateConstant* state = NewRecordsInto(machine->m_StateConstantArray, allocator);
    state->m_NameID = stateID;
    state->m_PathID = fullPathID;
    state->m_FullPathID = fullPathID;
    state->m_Loop = true;
    // One entry for the one motion set, naming tree 0.
    int32_t* treeIndex = blob::NewElements<int32_t>(allocator, 1);
    treeIndex[0] = 0;
    state->m_BlendTreeConstantIndexArray.Set(treeIndex, 1);
    BlendTreeConstant* tree = NewRecordsInto(state->m_BlendTreeConstantArray, allocator);
    BlendTreeNodeConstant* leaf = NewRecordsInto(tree->m_NodeArray, allocator);
    // The default is kBlendTreeNoClip, so a leaf must be given its clip, here the first in the
    // controller's list.
    leaf->m_ClipID = 0;
    leaf->m_Duration = 1.0f; // a scale of the clip's own length: played at its recorded speed
    leaf->m_Blend1dData.Set(blob::NewRecord<Blend1dDataConstant>(allocator));
    leaf->m_Blend2dData.Set(blob::NewRecord<Blend2dDataConstant>(allocator));
    leaf->m_BlendDirectData.Set(blob::NewRecord<BlendDirectDataConstant>(allocator));
    return constant;
}
