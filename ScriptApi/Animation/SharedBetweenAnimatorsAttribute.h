#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// Marks a state-machine behaviour class whose one instance all animators share.
struct SharedBetweenAnimatorsAttribute : managed::Attribute
{
};
RADIR_MANAGED_TYPE(SharedBetweenAnimatorsAttribute);
} // namespace RadirEngine
