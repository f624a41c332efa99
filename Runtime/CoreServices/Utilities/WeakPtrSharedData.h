#pragma once

#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

// The block that the audio weak pointers share: a reference-counted record with one value.
class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(int32_t value)
        : m_Value(value)
    {
    }
    int32_t GetValue() const { return m_Value; }

private:
    int32_t m_Value;
};
