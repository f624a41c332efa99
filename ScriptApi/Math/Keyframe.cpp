/*
 * Fills in a curve key and registers it for scripts, with the shorter constructor passing through
 * the longer one so that each field is set in one place.
 */
#include "ScriptApi/Math/Keyframe.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
void Keyframe::Construct(float time, float value)
{
    // Zero tangents make the curve flat at this key.
    ConstructWithTangents(time, value, 0.0f, 0.0f);
}

void Keyframe::ConstructWithTangents(float time, float value, float inTangent, float outTangent)
{
    m_Time = time;
    m_Value = value;
    m_InTangent = inTangent;
    m_OutTangent = outTangent;
}

RADIR_MANAGED_STRUCT(Keyframe, "RadirEngine", "Keyframe")
{
    // The fields are private to scripts, which go through the accessors below; the tangent mode
    // has accessors but no field.
    RADIR_FIELD(m_Time).Private();
    RADIR_FIELD(m_Value).Private();
    RADIR_FIELD(m_InTangent).Private();
    RADIR_FIELD(m_OutTangent).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithTangents);
    RADIR_METHOD(GetTime);
    RADIR_METHOD(SetTime);
    RADIR_METHOD(GetValue);
    RADIR_METHOD(SetValue);
    RADIR_METHOD(GetInTangent);
    RADIR_METHOD(SetInTangent);
    RADIR_METHOD(GetOutTangent);
    RADIR_METHOD(SetOutTangent);
    RADIR_METHOD(GetTangentMode);
    RADIR_METHOD(SetTangentMode);
}
} // namespace RadirEngine
