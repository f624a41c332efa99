#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine::UI
{
struct Selectable;

// How directional moves leave a control. Bit 0 enables the horizontal search and bit 1 the
// vertical one; Explicit is tested by equality.
enum class NavigationMode : int32_t
{
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Automatic = 3,
    Explicit = 4,
};
RADIR_MANAGED_TYPE(NavigationMode);

// A control's navigation settings, copied by value. Zero-initialised it is not navigable; new
// controls start from GetDefault.
struct Navigation
{
    NavigationMode m_Mode;
    Selectable* m_SelectOnUp;
    Selectable* m_SelectOnDown;
    Selectable* m_SelectOnLeft;
    Selectable* m_SelectOnRight;

    NavigationMode GetMode() { return m_Mode; }
    void SetMode(NavigationMode value) { m_Mode = value; }
    Selectable* GetSelectOnUp() { return m_SelectOnUp; }
    void SetSelectOnUp(Selectable* value) { m_SelectOnUp = value; }
    Selectable* GetSelectOnDown() { return m_SelectOnDown; }
    void SetSelectOnDown(Selectable* value) { m_SelectOnDown = value; }
    Selectable* GetSelectOnLeft() { return m_SelectOnLeft; }
    void SetSelectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    Selectable* GetSelectOnRight() { return m_SelectOnRight; }
    void SetSelectOnRight(Selectable* value) { m_SelectOnRight = value; }

    // Both axes, no explicit targets.
    static Navigation GetDefault();
    // Modes equal and each target the same engine object; absent and destroyed targets are all equal.
    bool Equals(Navigation other);
};
RADIR_MANAGED_TYPE(Navigation);
} // namespace RadirEngine::UI
