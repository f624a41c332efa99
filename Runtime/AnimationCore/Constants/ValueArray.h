#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"
#include "Runtime/AnimationCore/Constants/ValueConstant.h"
#include "Runtime/AnimationCore/MuscleClip/float4.h"

// A store of values, one array per kind; ValueConstant::m_Index indexes the array of its kind.
struct ValueArray
{
    BlobArray<bool> m_BoolValues;
    BlobArray<int32_t> m_IntValues;
    BlobArray<float> m_FloatValues;
    BlobArray<animrt::math::float4> m_PositionValues;
    BlobArray<animrt::math::float4> m_QuaternionValues;
    BlobArray<animrt::math::float4> m_ScaleValues;

    static const char* GetTypeString() { return "ValueArray"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_BoolValues, "m_BoolValues");
        transfer.Align();
        blob::TransferArray(transfer, m_IntValues, "m_IntValues");
        blob::TransferArray(transfer, m_FloatValues, "m_FloatValues");
        blob::TransferArray(transfer, m_PositionValues, "m_PositionValues");
        blob::TransferArray(transfer, m_QuaternionValues, "m_QuaternionValues");
        blob::TransferArray(transfer, m_ScaleValues, "m_ScaleValues");
    }

    // The element count of the array that holds values of a ValueType; 0 for a code of no array.
    uint32_t CountOfType(uint32_t type) const;
};

inline uint32_t ValueArray::CountOfType(uint32_t type) const
{
    switch (type)
    {
        case kFloatType: return m_FloatValues.count;
        case kIntType: return m_IntValues.count;
        case kBoolType:
        case kTriggerType: return m_BoolValues.count;
        case kPositionType: return m_PositionValues.count;
        case kQuaternionType: return m_QuaternionValues.count;
        case kScaleType: return m_ScaleValues.count;
        default: return 0;
    }
}
