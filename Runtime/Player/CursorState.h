#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/InstanceID.h"

class Object;

// The cursor the player settings ask for: the default cursor's texture (by instance id, so a
// destroyed texture is never read through it) and its hot spot. The record is made by the first
// SetDefaultCursor and freed by DestroyCursorState at engine clean-up. Main thread only.
class CursorState
{
public:
    // The texture may be null: the system cursor.
    static void SetDefaultCursor(Object* texture, const Vector2f& hotspot);

    InstanceID GetDefaultCursorTexture() const { return m_DefaultCursorTexture; }
    const Vector2f& GetDefaultCursorHotspot() const { return m_DefaultCursorHotspot; }

private:
    InstanceID m_DefaultCursorTexture = 0;
    Vector2f m_DefaultCursorHotspot;
};

// Null until a default cursor was set, and again after DestroyCursorState.
const CursorState* GetCursorStatePtr();
void DestroyCursorState();
