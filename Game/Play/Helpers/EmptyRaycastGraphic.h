#pragma once

#include "ScriptApi/Widgets/Graphics/Graphic.h"

namespace Game
{
// A UI element that draws nothing yet takes pointer raycasts on its rect: an invisible touch
// area that costs no vertices.
struct EmptyRaycastGraphic : RadirEngine::UI::Graphic
{
    void OnPopulateMesh(RadirEngine::UI::VertexHelper* helper);
};
RADIR_MANAGED_TYPE(EmptyRaycastGraphic);
} // namespace Game
