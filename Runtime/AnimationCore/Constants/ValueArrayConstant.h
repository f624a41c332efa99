#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"
#include "Runtime/AnimationCore/Constants/ValueConstant.h"

// The description of a set of named values (a controller's parameters, a clip's bindings).
struct ValueArrayConstant
{
    BlobArray<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_ValueArray, "m_ValueArray");
    }
};

// The index of the first value whose m_ID is the id; -1 when none or without a table.
inline int32_t FindValueIndex(const ValueArrayConstant* values, uint32_t id)
{
    if (values == nullptr)
        return -1;
    for (uint32_t i = 0; i < values->m_ValueArray.count; ++i)
    {
        if (values->m_ValueArray[i].m_ID == id)
            return int32_t(i);
    }
    return -1;
}
