#include "Tools/SampleDataBuilder/SampleAnimatorController.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/Animator/Constants/ControllerConstantField.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <string>

namespace
{
template<class T> T* NewRecordsInto(BlobArray<OffsetPtr<T>>& array, animrt::memory::Allocator& allocator)
{
    OffsetPtr<T>* pointer = blob::NewElements<OffsetPtr<T>>(allocator, 1);
    T* record = blob::NewRecord<T>(allocator);
    pointer->Set(record);
    array.Set(pointer, 1);
    return record;
}

// One state of one state machine of one layer: a one-leaf blend tree playing clip 0.
ControllerConstant* BuildConstant(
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
    int32_t* treeIndex = blob::NewElements<int32_t>(allocator, 1);
    treeIndex[0] = 0;
    state->m_BlendTreeConstantIndexArray.Set(treeIndex, 1);
    BlendTreeConstant* tree = NewRecordsInto(state->m_BlendTreeConstantArray, allocator);
    BlendTreeNodeConstant* leaf = NewRecordsInto(tree->m_NodeArray, allocator);
    leaf->m_ClipID = 0;
    leaf->m_Duration = 1.0f; // a scale of the clip's own length: played at its recorded speed
    leaf->m_Blend1dData.Set(blob::NewRecord<Blend1dDataConstant>(allocator));
    leaf->m_Blend2dData.Set(blob::NewRecord<Blend2dDataConstant>(allocator));
    leaf->m_BlendDirectData.Set(blob::NewRecord<BlendDirectDataConstant>(allocator));
    return constant;
}
} // namespace

AnimatorController* CreateSampleAnimatorController(SampleDataSession& session, AnimationClip& clip)
{
    return CreateSampleAnimatorController(session, clip, kSampleAnimatorControllerName, kSampleAnimatorStateName);
}

AnimatorController* CreateSampleAnimatorController(
    SampleDataSession& session, AnimationClip& clip, const char* name, const char* stateName)
{
    AnimatorController* controller = session.Create<AnimatorController>();
    if (controller == nullptr)
        return nullptr;
    controller->SetName(name);
    const std::string fullPath = std::string(kSampleAnimatorLayerName) + "." + stateName;
    const uint32_t layerID = AnimationNameHash(kSampleAnimatorLayerName);
    const uint32_t stateID = AnimationNameHash(stateName);
    const uint32_t fullPathID = AnimationNameHash(fullPath.c_str());
    controller->m_TOS[layerID] = kSampleAnimatorLayerName;
    controller->m_TOS[stateID] = stateName;
    controller->m_TOS[fullPathID] = fullPath.c_str();
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(&clip));
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = BuildConstant(allocator, layerID, stateID, fullPathID);
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return controller;
}
