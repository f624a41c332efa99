#pragma once

#include "Runtime/AnimationCore/Constants/BlobArray.h"

// Which elements of a ValueArray are present (1) or absent (0), one byte per element. Bools are
// never masked: m_BoolValues stays empty and every mask operation skips it.
struct ValueArrayMask
{
    BlobArray<uint8_t> m_BoolValues;
    BlobArray<uint8_t> m_IntValues;
    BlobArray<uint8_t> m_FloatValues;
    BlobArray<uint8_t> m_PositionValues;
    BlobArray<uint8_t> m_QuaternionValues;
    BlobArray<uint8_t> m_ScaleValues;
};
