#pragma once

#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace RadirEngine
{
// Names the mesh its game object's mesh renderer draws.
struct MeshFilter : Component
{
    // A null (or destroyed) mesh clears it.
    void set_mesh(Mesh* value);
};
RADIR_MANAGED_TYPE(MeshFilter);
} // namespace RadirEngine
