#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// A node of a playable graph: the native playable and a process-wide unique id.
struct Playable : managed::Object
{
    void* m_Ptr;
    int32_t m_UniqueId;
};
RADIR_MANAGED_TYPE(Playable);
} // namespace RadirEngine
