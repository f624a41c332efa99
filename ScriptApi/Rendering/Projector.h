#pragma once

#include "ScriptApi/Core/Behaviour.h"

namespace RadirEngine
{
// Projects a material onto the geometry inside its frustum.
struct Projector : Behaviour
{
    void set_farClipPlane(float value);
};
RADIR_MANAGED_TYPE(Projector);
} // namespace RadirEngine
