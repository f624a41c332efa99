#pragma once

#include "Runtime/CoreServices/Math/Vector2f.h"

class Collider2D;

// One hit of a 2D query. The script type of the same name has this layout, so hits are written
// straight into a script array and only the collider slot is then replaced by its managed object.
struct RaycastHit2D
{
    Vector2f centroid; // the cast shape's position when it reached the collider
    Vector2f point;
    Vector2f normal; // from the hit collider towards the caster
    float distance;
    float fraction; // 0 at the start, 1 at the end of the cast
    Collider2D* collider;
};
static_assert(sizeof(RaycastHit2D) == 40);
