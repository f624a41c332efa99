#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstddef>
#include <cstdint>

namespace RadirEngine
{
// What the animator reports of one state: its name hashes, timing and tag. Native code copies it
// byte for byte.
struct AnimatorStateInfo
{
    int32_t m_Name; // short name hash
    int32_t m_Path;
    int32_t m_FullPath;
    float m_NormalizedTime;
    float m_Length;
    float m_Speed;
    float m_SpeedMultiplier;
    int32_t m_Tag;
    int32_t m_Loop;

    // The name's hash against the full path, then the short name, then the path hash.
    bool IsName(managed::String* name);
    int32_t get_fullPathHash() { return m_FullPath; }
    int32_t get_nameHash() { return m_Path; }
    int32_t get_shortNameHash() { return m_Name; }
    float get_normalizedTime() { return m_NormalizedTime; }
    float get_length() { return m_Length; }
    float get_speed() { return m_Speed; }
    float get_speedMultiplier() { return m_SpeedMultiplier; }
    int32_t get_tagHash() { return m_Tag; }
    bool IsTag(managed::String* tag);
    bool get_loop() { return m_Loop != 0; }
};
static_assert(sizeof(AnimatorStateInfo) == 36);
static_assert(offsetof(AnimatorStateInfo, m_FullPath) == 8 && offsetof(AnimatorStateInfo, m_Tag) == 28
    && offsetof(AnimatorStateInfo, m_Loop) == 32);
RADIR_MANAGED_TYPE(AnimatorStateInfo);
} // namespace RadirEngine
