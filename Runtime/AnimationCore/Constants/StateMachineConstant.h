/*
 * Groups the states, any-state transitions and selectors of one state machine into a record that
 * Transfer carries in a fixed order. The elements are separate records behind offset pointers, so
 * the arrays themselves hold only references.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/SelectorStateConstant.h"
#include "Runtime/AnimationCore/Constants/StateConstant.h"
#include "Runtime/AnimationCore/Constants/TransitionConstant.h"

struct StateMachineConstant
{
    BlobArray<OffsetPtr<StateConstant>> m_StateConstantArray;
    BlobArray<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    // The order matters: a transition destination of 30002 names element 2 here, which is 30002
    // minus kSelectorStateIndexBase.
    BlobArray<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    uint32_t m_DefaultState = 0;
    // The owning layer's motion set and one for each layer synchronized to it.
    uint32_t m_MotionSetCount = 0;

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_StateConstantArray, "m_StateConstantArray");
        blob::TransferArray(transfer, m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray");
        blob::TransferArray(transfer, m_SelectorStateConstantArray, "m_SelectorStateConstantArray");
        transfer.Transfer(m_DefaultState, "m_DefaultState");
        transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
    }
};
