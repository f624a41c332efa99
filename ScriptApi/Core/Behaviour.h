#pragma once

#include "ScriptApi/Core/Component.h"

namespace RadirEngine
{
// The component that can be switched on and off; the base of every script behaviour.
struct Behaviour : Component
{
    bool get_enabled();
    void set_enabled(bool value);
    // Enabled and its game object active in the hierarchy.
    bool get_isActiveAndEnabled();
};
RADIR_MANAGED_TYPE(Behaviour);
} // namespace RadirEngine
