/*
 * Leaves the element's mesh empty by clearing the vertex helper and adding nothing, while the
 * Graphic base still provides the raycast target.
 */
#include "Game/Play/Helpers/EmptyRaycastGraphic.h"

#include "Game/GameNames.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"

namespace Game
{
void EmptyRaycastGraphic::OnPopulateMesh(RadirEngine::UI::VertexHelper* helper)
{
    helper->Clear();
}

RADIR_MANAGED_CLASS(EmptyRaycastGraphic, RadirEngine::UI::Graphic, kGameNamespace, "EmptyRaycastGraphic")
{
    RADIR_METHOD(OnPopulateMesh).Family().Override();
}
} // namespace Game
