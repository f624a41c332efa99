#pragma once

#include "ScriptApi/Widgets/EventSystem/PhysicsRaycaster.h"

namespace RadirEngine::UI
{
// The 2D form: every 2D collider along the pointer's ray. A hit's sorting data is that of the
// sprite renderer on its object (0 and 0 without one), its distance that of its body's transform
// (or the collider's) from the camera.
struct Physics2DRaycaster : PhysicsRaycaster
{
    void Construct() { PhysicsRaycaster::Construct(); }
    void Raycast(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results);
};
RADIR_MANAGED_TYPE(Physics2DRaycaster);
} // namespace RadirEngine::UI
