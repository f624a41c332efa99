#pragma once

#include "ScriptApi/Rendering/Renderer.h"

namespace RadirEngine
{
// The renderer of a sprite; scripts reach it through what every renderer has.
struct SpriteRenderer : Renderer
{
};
RADIR_MANAGED_TYPE(SpriteRenderer);
} // namespace RadirEngine
