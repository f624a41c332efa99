#pragma once

#include "Runtime/AnimationCore/Constants/LayerConstant.h"
#include "Runtime/AnimationCore/Constants/StateMachineConstant.h"
#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Constants/ValueArrayConstant.h"

// The compiled, read-only description of an animator controller: one blob in the controller's
// allocator, built once by the reading transfer and read without locks afterwards.
struct ControllerConstant
{
    BlobArray<OffsetPtr<LayerConstant>> m_LayerArray;
    BlobArray<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values; // the parameters
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_LayerArray, "m_LayerArray");
        blob::TransferArray(transfer, m_StateMachineArray, "m_StateMachineArray");
        blob::TransferPtr(transfer, m_Values, "m_Values");
        blob::TransferPtr(transfer, m_DefaultValues, "m_DefaultValues");
    }
};
