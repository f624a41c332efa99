#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
struct Sprite;
}

namespace RadirEngine::UI
{
// The sprites a control swaps in by state; none keeps the image's own sprite.
struct SpriteState
{
    Sprite* m_HighlightedSprite;
    Sprite* m_PressedSprite;
    Sprite* m_DisabledSprite;

    Sprite* GetHighlightedSprite() { return m_HighlightedSprite; }
    void SetHighlightedSprite(Sprite* value) { m_HighlightedSprite = value; }
    Sprite* GetPressedSprite() { return m_PressedSprite; }
    void SetPressedSprite(Sprite* value) { m_PressedSprite = value; }
    Sprite* GetDisabledSprite() { return m_DisabledSprite; }
    void SetDisabledSprite(Sprite* value) { m_DisabledSprite = value; }

    // All three the same engine objects.
    bool Equals(SpriteState other);
};
RADIR_MANAGED_TYPE(SpriteState);
} // namespace RadirEngine::UI
