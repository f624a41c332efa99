#include "Runtime/Player/CursorState.h"

#include "Runtime/ObjectModel/Object.h"

namespace
{
// Main thread only.
CursorState* gCursorState = nullptr;
} // namespace

void CursorState::SetDefaultCursor(Object* texture, const Vector2f& hotspot)
{
    if (gCursorState == nullptr)
        gCursorState = new CursorState();
    gCursorState->m_DefaultCursorTexture = texture != nullptr ? texture->GetInstanceID() : 0;
    gCursorState->m_DefaultCursorHotspot = hotspot;
}

const CursorState* GetCursorStatePtr()
{
    return gCursorState;
}

void DestroyCursorState()
{
    delete gCursorState;
    gCursorState = nullptr;
}
