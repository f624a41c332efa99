#pragma once

#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
// The controller asset an animator runs; scripts only pass it around.
struct RuntimeAnimatorController : Object
{
};
RADIR_MANAGED_TYPE(RuntimeAnimatorController);
} // namespace RadirEngine
