#include "ScriptApi/Animation/AnimatorStateInfo.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Animation/Animator.h"

namespace RadirEngine
{
bool AnimatorStateInfo::IsName(managed::String* name)
{
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_FullPath || hash == m_Name || hash == m_Path;
}

bool AnimatorStateInfo::IsTag(managed::String* tag)
{
    return Animator::StringToHash(tag) == m_Tag;
}

RADIR_MANAGED_STRUCT(AnimatorStateInfo, "RadirEngine", "AnimatorStateInfo")
{
    builder.SequentialLayout();
    RADIR_FIELD(m_Name).Private();
    RADIR_FIELD(m_Path).Private();
    RADIR_FIELD(m_FullPath).Private();
    RADIR_FIELD(m_NormalizedTime).Private();
    RADIR_FIELD(m_Length).Private();
    RADIR_FIELD(m_Speed).Private();
    RADIR_FIELD(m_SpeedMultiplier).Private();
    RADIR_FIELD(m_Tag).Private();
    RADIR_FIELD(m_Loop).Private();
    RADIR_METHOD(IsName);
    RADIR_METHOD(get_fullPathHash);
    RADIR_METHOD(get_nameHash);
    RADIR_METHOD(get_shortNameHash);
    RADIR_METHOD(get_normalizedTime);
    RADIR_METHOD(get_length);
    RADIR_METHOD(get_speed);
    RADIR_METHOD(get_speedMultiplier);
    RADIR_METHOD(get_tagHash);
    RADIR_METHOD(IsTag);
    RADIR_METHOD(get_loop);
}
} // namespace RadirEngine
