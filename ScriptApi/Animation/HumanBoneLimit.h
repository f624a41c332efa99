#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// The muscle range of an avatar bone.
struct HumanBoneLimit
{
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    int32_t m_UseDefaultValues;
};
static_assert(sizeof(HumanBoneLimit) == 44);
RADIR_MANAGED_TYPE(HumanBoneLimit);
} // namespace RadirEngine
