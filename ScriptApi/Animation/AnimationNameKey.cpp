#include "ScriptApi/Animation/AnimationNameKey.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"

namespace RadirEngine
{
int32_t AnimationNameKey::GetHashCode()
{
    if (m_Name == nullptr)
        managed::RaiseNullReference();
    return int32_t(uint32_t(m_Name->GetHashCode()) * 33u + uint32_t(m_Id));
}

RADIR_MANAGED_CLASS(AnimationNameKey, managed::Object, "RadirEngine", "AnimationNameKey")
{
    RADIR_FIELD(m_Id).Internal();
    RADIR_FIELD(m_Name).Internal();
    RADIR_METHOD(GetHashCode);
}
} // namespace RadirEngine
