#pragma once

#include "Platform/PhysicsKit/PxMath.h"

namespace physx
{
class PxRigidDynamic;

struct PxRigidBodyExt
{
    // Spreads `mass` over the body's shapes (spheres, boxes and capsules, by volume at one
    // density) and sets the mass, the centre of mass (at `massLocalPose` when given) and the
    // inertia tensor about it. Trigger shapes never count; shapes that do not simulate only
    // with `includeNonSimShapes`. The stand-in keeps the diagonal of the summed tensor and an
    // unrotated mass frame. False, with nothing changed, when no shape counts.
    static bool setMassAndUpdateInertia(
        PxRigidDynamic& body, float mass, const PxVec3* massLocalPose = nullptr, bool includeNonSimShapes = false);
};
} // namespace physx
