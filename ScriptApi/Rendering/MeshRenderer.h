#pragma once

#include "ScriptApi/Rendering/Renderer.h"

namespace RadirEngine
{
// Draws the mesh of its game object's mesh filter; everything it offers scripts is the renderer's.
struct MeshRenderer : Renderer
{
};
RADIR_MANAGED_TYPE(MeshRenderer);
} // namespace RadirEngine
