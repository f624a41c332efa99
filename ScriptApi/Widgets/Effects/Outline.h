#pragma once

#include "ScriptApi/Widgets/Effects/ShadowEffect.h"

namespace RadirEngine::UI
{
// Four shadow copies, one towards each diagonal, under the graphic: an outline.
struct Outline : ShadowEffect
{
    void Construct() { ShadowEffect::Construct(); }
    void ModifyMesh(VertexHelper* helper);
};
RADIR_MANAGED_TYPE(Outline);
} // namespace RadirEngine::UI
