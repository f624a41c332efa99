#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"

#include <cstdint>

namespace RadirEngine
{
// Marks a static method to run when the game loads; the load type says when (0 by default).
struct RunOnLoadAttribute : managed::Attribute
{
    int32_t m_LoadType;

    void Construct() { m_LoadType = 0; }
    int32_t get_loadType() { return m_LoadType; }
    void set_loadType(int32_t loadType) { m_LoadType = loadType; }
};
RADIR_MANAGED_TYPE(RunOnLoadAttribute);
} // namespace RadirEngine
