#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// The flags of a zone collider: bit 0 no forward acceleration, bit 1 no speed damping, bit 2 no
// gravity.
struct ZoneFlags : RadirEngine::MonoBehaviour
{
    int32_t flags;
};
RADIR_MANAGED_TYPE(ZoneFlags);
} // namespace Game
