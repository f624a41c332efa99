#pragma once

#include "ScriptApi/Widgets/Graphics/MeshEffectBase.h"

namespace RadirEngine::UI
{
// Copies each vertex's position into its second texture coordinates, for shaders that need the
// local position. It runs whenever its graphic rebuilds, enabled or not.
struct PositionAsUV1 : BaseMeshEffect
{
    void Construct() { BaseMeshEffect::Construct(); }
    void ModifyMesh(VertexHelper* helper);
};
RADIR_MANAGED_TYPE(PositionAsUV1);
} // namespace RadirEngine::UI
