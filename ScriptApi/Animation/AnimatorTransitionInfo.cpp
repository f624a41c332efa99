/*
 * Implements the name tests of a transition report and registers the type with the scripting
 * runtime. Scripts ask by text, but the record holds only hashes, so each test hashes the text
 * with Animator::StringToHash and compares integers.
 */
#include "ScriptApi/Animation/AnimatorTransitionInfo.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Animation/Animator.h"

namespace RadirEngine
{
bool AnimatorTransitionInfo::IsName(managed::String* name)
{
    return Animator::StringToHash(name) == m_Name || Animator::StringToHash(name) == m_FullPath;
}

// Compares only the user name's hash, so a match on the transition's own name or full path does
// not count here.
bool AnimatorTransitionInfo::IsUserName(managed::String* name)
{
    return Animator::StringToHash(name) == m_UserName;
}

RADIR_MANAGED_STRUCT(AnimatorTransitionInfo, "RadirEngine", "AnimatorTransitionInfo")
{
    // Sequential layout follows the order of the fields below, so they must stay in the struct's
    // order. The bool at offset 16 is followed by three bytes of padding, which puts
    // m_TransitionType at 20 and the size at 24.
    builder.SequentialLayout();
    RADIR_FIELD(m_FullPath).Private();
    RADIR_FIELD(m_UserName).Private();
    RADIR_FIELD(m_Name).Private();
    RADIR_FIELD(m_NormalizedTime).Private();
    RADIR_FIELD(m_AnyState).Private();
    RADIR_FIELD(m_TransitionType).Private();
    RADIR_METHOD(IsName);
    RADIR_METHOD(IsUserName);
    RADIR_METHOD(get_fullPathHash);
    RADIR_METHOD(get_nameHash);
    RADIR_METHOD(get_userNameHash);
    RADIR_METHOD(get_normalizedTime);
    RADIR_METHOD(get_anyState);
    RADIR_METHOD(get_entry);
    RADIR_METHOD(get_exit);
}
} // namespace RadirEngine
