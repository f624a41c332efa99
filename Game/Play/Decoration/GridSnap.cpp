/*
 * Rounds the object's world position to the grid on each update outside play mode.
 */
#include "Game/Play/Decoration/GridSnap.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/Transform.h"

#include <cmath>

namespace Game
{
RadirEngine::Vector3 GridSnap::Snapped(
    RadirEngine::Vector3 position, RadirEngine::Vector3 cell, RadirEngine::Vector3 shift)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const auto axis = [](float p, float c, float s) { return std::nearbyint(p / c) * c + s; };
    // With p 7.4, cell 2 and shift 0.5, 3.7 rounds to 4 and gives 8.5. Snapping 8.5 again gives
    // 8.5; a shift under half a cell keeps the result stable like this.
    return {axis(position.x, cell.x, shift.x), axis(position.y, cell.y, shift.y), axis(position.z, cell.z, shift.z)};
}

void GridSnap::Update()
{
    if (RadirEngine::Application::get_isPlaying())
        return;
    // A zero cell on any axis would divide by zero, so the object is left alone.
    if (cellSize.x == 0.0f || cellSize.y == 0.0f || cellSize.z == 0.0f)
        return;
    RadirEngine::Transform* own = get_transform();
    own->set_position(Snapped(own->get_position(), cellSize, offset));
}

RADIR_MANAGED_CLASS(GridSnap, RadirEngine::MonoBehaviour, kGameNamespace, "GridSnap")
{
    RADIR_FIELD(cellSize);
    RADIR_FIELD(offset);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(Snapped);
}
} // namespace Game
