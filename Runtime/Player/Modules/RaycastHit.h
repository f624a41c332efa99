#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class Collider;

// One hit of a 3D ray cast. The script type of the same name has this layout, so hits are copied
// into a script array as they are and only the collider slot is then replaced by its managed
// object.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceIndex; // the source mesh's triangle; -1 off triangle meshes
    float distance;
    Vector2f textureCoord; // the kit's barycentric u and v
    Collider* collider;
};
static_assert(sizeof(RaycastHit) == 48);

// Which trigger shapes a query sees: the physics settings' choice, none, or all.
enum class QueryTriggerInteraction : int32_t
{
    kUseGlobal = 0,
    kIgnore = 1,
    kCollide = 2,
};
