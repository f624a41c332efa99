/*
 * Converts a managed bone mapping into the record native code reads, and registers the managed
 * type. The scope owns the UTF-8 copies of both names, and its native record points into them, so
 * the pointer from Get() is good only while the scope lives.
 */
#include "ScriptApi/Animation/HumanBone.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
HumanBone::NativeScope::NativeScope(const HumanBone& bone)
{
    if (bone.m_BoneName != nullptr)
        m_BoneName = bone.m_BoneName->ToUTF8();
    if (bone.m_HumanName != nullptr)
        m_HumanName = bone.m_HumanName->ToUTF8();
    // The pointers are taken after both strings have their final text, since a later assignment
    // could move the bytes. Null is tested again so that a null name stays null while an empty one
    // becomes a pointer to a terminator.
    m_Native.boneName = bone.m_BoneName != nullptr ? m_BoneName.c_str() : nullptr;
    m_Native.humanName = bone.m_HumanName != nullptr ? m_HumanName.c_str() : nullptr;
    // Field by field: the native record is not the managed one.
    m_Native.limit.m_Min = bone.limit.m_Min;
    m_Native.limit.m_Max = bone.limit.m_Max;
    m_Native.limit.m_Center = bone.limit.m_Center;
    m_Native.limit.m_AxisLength = bone.limit.m_AxisLength;
    m_Native.limit.m_UseDefaultValues = bone.limit.m_UseDefaultValues;
}

RADIR_MANAGED_STRUCT(HumanBone, "RadirEngine", "HumanBone")
{
    // Names first, then the limit, in the order the struct declares them.
    builder.SequentialLayout();
    RADIR_FIELD(m_BoneName).Private();
    RADIR_FIELD(m_HumanName).Private();
    RADIR_FIELD(limit);
    RADIR_METHOD(get_boneName);
    RADIR_METHOD(set_boneName);
    RADIR_METHOD(get_humanName);
    RADIR_METHOD(set_humanName);
}
} // namespace RadirEngine
