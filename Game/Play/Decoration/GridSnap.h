#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// A placement aid for scene editing: outside play it keeps its object on a grid of `cellSize`
// shifted by `offset`. While the game runs it does nothing.
struct GridSnap : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 cellSize;
    RadirEngine::Vector3 offset;

    void Construct() { cellSize = RadirEngine::Vector3::OneVector(); }
    void Update();
    // round(position / cell) x cell + offset per axis, halves to the even integer.
    static RadirEngine::Vector3 Snapped(
        RadirEngine::Vector3 position, RadirEngine::Vector3 cell, RadirEngine::Vector3 shift);
};
RADIR_MANAGED_TYPE(GridSnap);
} // namespace Game
