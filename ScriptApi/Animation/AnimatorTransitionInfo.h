#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstddef>
#include <cstdint>

namespace RadirEngine
{
// What the animator reports of a running transition. Native code copies it byte for byte.
struct AnimatorTransitionInfo
{
    static constexpr int32_t kEntryFlag = 1 << 1;
    static constexpr int32_t kExitFlag = 1 << 2;

    int32_t m_FullPath;
    int32_t m_UserName;
    int32_t m_Name;
    float m_NormalizedTime;
    bool m_AnyState;
    int32_t m_TransitionType;

    // The name hash first; only when that differs is the name hashed again for the full path.
    bool IsName(managed::String* name);
    bool IsUserName(managed::String* name);
    int32_t get_fullPathHash() { return m_FullPath; }
    int32_t get_nameHash() { return m_Name; }
    int32_t get_userNameHash() { return m_UserName; }
    float get_normalizedTime() { return m_NormalizedTime; }
    bool get_anyState() { return m_AnyState; }
    bool get_entry() { return (m_TransitionType & kEntryFlag) != 0; }
    bool get_exit() { return (m_TransitionType & kExitFlag) != 0; }
};
static_assert(sizeof(AnimatorTransitionInfo) == 24);
static_assert(offsetof(AnimatorTransitionInfo, m_AnyState) == 16 && offsetof(AnimatorTransitionInfo, m_TransitionType) == 20);
RADIR_MANAGED_TYPE(AnimatorTransitionInfo);
} // namespace RadirEngine
