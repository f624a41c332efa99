#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace RadirEngine
{
// One key of an animation curve: time, value, in and out tangent. It has no tangent mode: the
// mode reads 0 and writing it does nothing.
struct Keyframe
{
    float m_Time;
    float m_Value;
    float m_InTangent;
    float m_OutTangent;

    void Construct(float time, float value);
    void ConstructWithTangents(float time, float value, float inTangent, float outTangent);
    float GetTime() { return m_Time; }
    void SetTime(float value) { m_Time = value; }
    float GetValue() { return m_Value; }
    void SetValue(float value) { m_Value = value; }
    float GetInTangent() { return m_InTangent; }
    void SetInTangent(float value) { m_InTangent = value; }
    float GetOutTangent() { return m_OutTangent; }
    void SetOutTangent(float value) { m_OutTangent = value; }
    int32_t GetTangentMode() { return 0; }
    void SetTangentMode(int32_t) { }
};
static_assert(sizeof(Keyframe) == 16);
RADIR_MANAGED_TYPE(Keyframe);
} // namespace RadirEngine
