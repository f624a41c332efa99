/*
 * Builds blob records by hand for tests and gives them an owner that stream readers and writers
 * can transfer. BlobOwner supplies the allocator and the root record, FillArray and FillRecords
 * hang arrays on a record, and BuildSampleController uses them to fill a whole controller.
 * ReadInto turns a stream back into an owner. Records and the arrays on them come from the
 * allocator passed in, so it has to outlive them.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
#include "Runtime/AnimationCore/Fuzz/CompiledAnimationFuzzInput.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <initializer_list>
#include <vector>

// One blob record as the top of an object: the readers and the writer take its records from the
// owner's chained allocator, as a real owner hands its allocator to the transfer.
template<class T> struct BlobOwner
{
    animrt::memory::ChainedAllocator allocator;
    // Null until a transfer other than a tree build creates it, unless a test sets it first; a
    // root already set is the one written or read into.
    T* root = nullptr;

    static const char* GetTypeString() { return "BlobOwner"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (blob::kIsTreeBuild<TransferFunction>)
        {
            // A tree build describes fields rather than stored values, so a temporary record will
            // do and neither root nor allocator is touched.
            T described;
            transfer.Transfer(described, "m_Root");
        }
        else
        {
            // Has to come before the root is transferred, because a reader needs the allocator
            // once it meets an array to fill.
            transfer.SetUserData(static_cast<animrt::memory::Allocator*>(&allocator));
            if (root == nullptr)
                root = blob::NewRecord<T>(allocator);
            transfer.Transfer(*root, "m_Root");
        }
    }
};

using ControllerOwner = CompiledControllerOwner;

template<class T> void FillArray(BlobArray<T>& array, animrt::memory::Allocator& allocator, std::initializer_list<T> values)
{
    // T is deduced from both the array and the list, and the two must agree: a uint32_t array
    // takes {1u, 2u}, while {1, 2} is a list of int and doesn't compile.
    T* elements = blob::NewElements<T>(allocator, uint32_t(values.size()));
    std::copy(values.begin(), values.end(), elements);
    array.Set(elements, uint32_t(values.size()));
}

// An array of count new records; returns the first.
template<class T> T* FillRecords(BlobArray<OffsetPtr<T>>& array, animrt::memory::Allocator& allocator, uint32_t count)
{
    OffsetPtr<T>* pointers = blob::NewElements<OffsetPtr<T>>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        pointers[i].Set(blob::NewRecord<T>(allocator));
    array.Set(pointers, count);
    // Lets a caller set fields of a single record straight from the call. With a count of 0 the
    // result is null and can't be used that way.
    return count != 0 ? pointers[0].Get() : nullptr;
}

inline BlendTreeNodeConstant* AddLeaf(OffsetPtr<BlendTreeNodeConstant>& slot, animrt::memory::Allocator& allocator, uint32_t clip, float duration)
{
    BlendTreeNodeConstant* leaf = blob::NewRecord<BlendTreeNodeConstant>(allocator);
    leaf->m_ClipID = clip;
    leaf->m_Duration = duration;
    slot.Set(leaf);
    return leaf;
}

// The controller that Fixtures/make_controller_streams.py writes field by field.
inline void BuildSampleController(ControllerConstant& constant, animrt::memory::Allocator& allocator)
{
    LayerConstant* layer = FillRecords(constant.m_LayerArray, allocator, 1);
    layer->m_BodyMask = {1, 2, 3};
    layer->m_SkeletonMask.Set(blob::NewRecord<SkeletonMask>(allocator));
    FillArray(layer->m_SkeletonMask->m_Data, allocator, {SkeletonMaskElement {7, 1.0f}});
    layer->m_Binding = 5;
    layer->m_LayerBlendingMode = 1;
    layer->m_DefaultWeight = 1.0f;

    StateMachineConstant* stateMachine = FillRecords(constant.m_StateMachineArray, allocator, 1);
    FillRecords(stateMachine->m_StateConstantArray, allocator, 2);
    StateConstant& first = *stateMachine->m_StateConstantArray[0];
    TransitionConstant* toSecond = FillRecords(first.m_TransitionConstantArray, allocator, 1);
    ConditionConstant* above = FillRecords(toSecond->m_ConditionConstantArray, allocator, 1);
    *above = {3, 100, 0.25f, 0.0f};
    toSecond->m_DestinationState = 1;
    toSecond->m_FullPathID = 11;
    toSecond->m_ID = 12;
    toSecond->m_UserID = 13;
    toSecond->m_TransitionDuration = 0.25f;
    toSecond->m_ExitTime = 0.75f;
    toSecond->m_HasExitTime = true;
    toSecond->m_InterruptionSource = 2;
    FillArray(first.m_BlendTreeConstantIndexArray, allocator, {0});
    BlendTreeConstant* single = FillRecords(first.m_BlendTreeConstantArray, allocator, 1);
    FillRecords(single->m_NodeArray, allocator, 1);
    single->m_NodeArray[0]->m_ClipID = 0;
    single->m_NodeArray[0]->m_Duration = 1.5f;
    first.m_NameID = 21;
    first.m_PathID = 22;
    first.m_FullPathID = 23;
    first.m_TagID = 24;
    first.m_Loop = true;

    StateConstant& second = *stateMachine->m_StateConstantArray[1];
    // Destinations from kSelectorStateIndexBase on name selector states, so this is the last of
    // the three made below.
    FillRecords(second.m_TransitionConstantArray, allocator, 1)->m_DestinationState = kSelectorStateIndexBase + 2;
    // The state has one blend tree, so 0 is the one valid index and -1 names none.
    FillArray(second.m_BlendTreeConstantIndexArray, allocator, {0, -1});
    BlendTreeConstant* blend = FillRecords(second.m_BlendTreeConstantArray, allocator, 1);
    FillRecords(blend->m_NodeArray, allocator, 3);
    BlendTreeNodeConstant& root = *blend->m_NodeArray[0];
    // The same id as in the condition above and the speed parameter below. At its default of 0.5,
    // midway between thresholds 0 and 1, both children would weigh a half.
    root.m_BlendEventID = 100;
    FillArray(root.m_ChildIndices, allocator, {1u, 2u});
    root.m_Blend1dData.Set(blob::NewRecord<Blend1dDataConstant>(allocator));
    FillArray(root.m_Blend1dData->m_ChildThresholdArray, allocator, {0.0f, 1.0f});
    blend->m_NodeArray[1]->m_ClipID = 1;
    blend->m_NodeArray[2]->m_ClipID = 2;
    second.m_NameID = 31;
    second.m_PathID = 32;
    second.m_FullPathID = 33;
    second.m_TagID = 34;
    second.m_SpeedParamID = 100;
    second.m_Speed = 2.0f;
    second.m_IKOnFeet = false;
    second.m_Mirror = true;

    FillRecords(stateMachine->m_AnyStateTransitionConstantArray, allocator, 1)->m_DestinationState = 1;
    FillRecords(stateMachine->m_SelectorStateConstantArray, allocator, 3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        SelectorStateConstant& selector = *stateMachine->m_SelectorStateConstantArray[i];
        FillRecords(selector.m_TransitionConstantArray, allocator, 1);
        selector.m_FullPathID = 40 + i;
        selector.m_IsEntry = i == 0;
    }
    stateMachine->m_DefaultState = 1;
    stateMachine->m_MotionSetCount = 2;

    constant.m_Values.Set(blob::NewRecord<ValueArrayConstant>(allocator));
    // Both have index 0 because each type counts in its own array: 100 pairs with the float 0.5,
    // the trigger 200 with the bool false.
    FillArray(constant.m_Values->m_ValueArray, allocator, {ValueConstant {100, 0, kFloatType, 0}, ValueConstant {200, 0, kTriggerType, 0}});
    constant.m_DefaultValues.Set(blob::NewRecord<ValueArray>(allocator));
    FillArray(constant.m_DefaultValues->m_BoolValues, allocator, {false});
    FillArray(constant.m_DefaultValues->m_FloatValues, allocator, {0.5f});
}

// The bytes of a stream read back into a fresh owner of type T.
template<class Kind, class Owner> void ReadInto(Owner& owner, const std::vector<uint8_t>& bytes, size_t blockSize = 16)
{
    // Kind leads the template list, so a call names just the reader and the owner's type is
    // deduced.
    ReadBytes<Kind>(owner, bytes, 0, blockSize);
}
