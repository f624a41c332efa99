#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// The stream of one network serialisation callback; its field is the native stream.
struct BitStream : managed::Object
{
    void* m_Ptr;
};
RADIR_MANAGED_TYPE(BitStream);
} // namespace RadirEngine
