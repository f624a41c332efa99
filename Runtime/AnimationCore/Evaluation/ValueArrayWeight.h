#pragma once

#include "Runtime/AnimationCore/Constants/BlobArray.h"

// The weight accumulated per element while several ValueArrays are mixed; shaped like a
// ValueArrayMask (m_BoolValues always empty).
struct ValueArrayWeight
{
    BlobArray<float> m_BoolValues;
    BlobArray<float> m_IntValues;
    BlobArray<float> m_FloatValues;
    BlobArray<float> m_PositionValues;
    BlobArray<float> m_QuaternionValues;
    BlobArray<float> m_ScaleValues;
};
