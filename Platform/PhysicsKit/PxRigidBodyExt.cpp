/*
 * Spreads a given mass over a body's shapes and sets the body's mass, centre of mass and inertia
 * from them. Each usable shape gives a volume and unit-mass moments, and its share of the mass
 * follows its volume, as for one uniform density. The moments are then turned into body axes,
 * moved to the common centre and summed. The body is written to at the very end, so a false result
 * leaves it unchanged.
 */
#include "Platform/PhysicsKit/PxRigidBodyExt.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"

#include <cmath>
#include <vector>

namespace physx
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// A shape's volume and its unit-mass principal moments about its own centre, in its own frame.
bool UnitMassProperties(const PxGeometryHolder& geometry, float& volume, PxVec3& moments)
{
    const float r = geometry.radius;
    switch (geometry.type)
    {
    case PxGeometryType::kSphere:
        volume = 4.0f / 3.0f * kPi * r * r * r;
        moments = PxVec3(0.4f * r * r, 0.4f * r * r, 0.4f * r * r);
        return true;
    case PxGeometryType::kBox:
    {
        const PxVec3& h = geometry.halfExtents;
        volume = 8.0f * h.x * h.y * h.z;
        // A full edge is 2h, so the usual (a * a + b * b) / 12 becomes a division by 3. Half
        // extents 1, 2 and 3 give a volume of 48 and moments 13/3, 10/3 and 5/3.
        moments
            = PxVec3((h.y * h.y + h.z * h.z) / 3.0f, (h.x * h.x + h.z * h.z) / 3.0f, (h.x * h.x + h.y * h.y) / 3.0f);
        return true;
    }
    case PxGeometryType::kCapsule:
    {
        // A cylinder of length 2h along x and two half spheres at its ends.
        const float length = 2.0f * geometry.halfHeight;
        const float cylinder = kPi * r * r * length;
        const float spheres = 4.0f / 3.0f * kPi * r * r * r;
        volume = cylinder + spheres;
        // A zero radius gives no volume, and the mass fractions below would divide by it.
        if (volume <= 0.0f)
            return false;
        const float mc = cylinder / volume;
        const float ms = spheres / volume;
        const float along = mc * 0.5f * r * r + ms * 0.4f * r * r;
        // Each half sphere has its centroid 3r/8 beyond the cylinder's end. Moving its moment out
        // to there leaves the terms length^2 / 4 and 3 * length * r / 8 beside the sphere's own
        // 0.4 r^2.
        const float across = mc * (length * length / 12.0f + r * r / 4.0f)
            + ms * (0.4f * r * r + length * length / 4.0f + 3.0f * length * r / 8.0f);
        moments = PxVec3(along, across, across);
        return true;
    }
    default:
        return false;
    }
}

struct MassPart
{
    // Holds the shape's volume at first, and its share of the mass once the total volume is known.
    float mass;
    PxVec3 centre;
    PxVec3 axes[3]; // the shape's frame in the body's
    PxVec3 moments;
};
} // namespace

bool PxRigidBodyExt::setMassAndUpdateInertia(
    PxRigidDynamic& body, float mass, const PxVec3* massLocalPose, bool includeNonSimShapes)
{
    std::vector<MassPart> parts;
    float totalVolume = 0.0f;
    for (uint32_t i = 0; i < body.getNbShapes(); ++i)
    {
        PxShape* shape = nullptr;
        body.getShapes(&shape, 1, i);
        const uint32_t flags = shape->getFlags();
        // Triggers are left out in any case; other shapes without the simulation flag count only
        // on request.
        if ((flags & PxShape::kTriggerShape) != 0 || (!includeNonSimShapes && (flags & PxShape::kSimulationShape) == 0))
            continue;
        MassPart part {};
        if (!UnitMassProperties(shape->getGeometry(), part.mass, part.moments) || part.mass <= 0.0f)
            continue;
        const PxTransform local = shape->getLocalPose();
        part.centre = local.p;
        part.axes[0] = local.q.rotate(PxVec3(1.0f, 0.0f, 0.0f));
        part.axes[1] = local.q.rotate(PxVec3(0.0f, 1.0f, 0.0f));
        part.axes[2] = local.q.rotate(PxVec3(0.0f, 0.0f, 1.0f));
        totalVolume += part.mass;
        parts.push_back(part);
    }
    if (parts.empty() || !(totalVolume > 0.0f))
        return false;
    PxVec3 centre;
    for (MassPart& part : parts)
    {
        // Volumes 1 and 3 with a mass of 8 give parts of 2 and 6, which weigh 0.25 and 0.75 in the
        // centre.
        part.mass = mass * part.mass / totalVolume;
        centre += part.centre * (part.mass / mass);
    }
    // Replaced before the offsets are taken, so the inertia is about the caller's point and not
    // the computed centre.
    if (massLocalPose != nullptr)
        centre = *massLocalPose;
    // The diagonal of sum(R diag(I) R^T * m + m (|d|^2 E - d d^T)) over the parts.
    float diagonal[3] = {0.0f, 0.0f, 0.0f};
    for (const MassPart& part : parts)
    {
        const PxVec3 d = part.centre - centre;
        const float dc[3] = {d.x, d.y, d.z};
        const float moments[3] = {part.moments.x, part.moments.y, part.moments.z};
        for (int row = 0; row < 3; ++row)
        {
            float rotated = 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                const float a[3] = {part.axes[k].x, part.axes[k].y, part.axes[k].z};
                // Entry (row, row) of R diag(I) R^T is the sum over k of I_k times the squared row
                // component of axis k.
                rotated += moments[k] * a[row] * a[row];
            }
            // The parallel axis term: an offset of (3, 0, 0) adds nothing about x and 9 times the
            // part's mass about y and z.
            diagonal[row] += part.mass * (rotated + d.magnitudeSquared() - dc[row] * dc[row]);
        }
    }
    body.setMass(mass);
    PxTransform massFrame = body.getCMassLocalPose();
    massFrame.p = centre;
    // No rotation, because the diagonal was taken along the body's own axes.
    massFrame.q = PxQuat();
    body.setCMassLocalPose(massFrame);
    body.setMassSpaceInertiaTensor(PxVec3(diagonal[0], diagonal[1], diagonal[2]));
    return true;
}
} // namespace physx
