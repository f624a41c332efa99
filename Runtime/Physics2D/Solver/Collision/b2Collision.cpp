/*
 * Holds the steps shared by the collision routines: turning a local manifold into world points,
 * clipping a segment against a line, and a yes-or-no overlap test. The manifold stores its plane
 * in one body's frame and its points in the other's, so Initialize can recompute world positions
 * and separations from the current transforms without colliding again. The overlap test instead
 * goes through the general distance query.
 */
#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"

#include "Runtime/Physics2D/Solver/Collision/b2Distance.h"
#include "Runtime/Physics2D/Solver/Collision/b2Shape.h"

void b2WorldManifold::Initialize(const b2Manifold* manifold, const b2Transform& xfA, float radiusA,
    const b2Transform& xfB, float radiusB)
{
    // An empty manifold leaves the normal, points and separations as they were.
    if (manifold->pointCount == 0)
        return;

    switch (manifold->type)
    {
    case b2Manifold::e_circles:
    {
        normal.Set(1.0f, 0.0f);
        const b2Vec2 pointA = b2Mul(xfA, manifold->localPoint);
        const b2Vec2 pointB = b2Mul(xfB, manifold->points[0].localPoint);
        // Coincident centres keep the fixed normal.
        if (b2DistanceSquared(pointA, pointB) > b2Epsilon * b2Epsilon)
        {
            normal = pointB - pointA;
            normal.Normalize();
        }
        const b2Vec2 cA = pointA + radiusA * normal;
        const b2Vec2 cB = pointB - radiusB * normal;
        points[0] = 0.5f * (cA + cB);
        separations[0] = b2Dot(cB - cA, normal);
        break;
    }
    case b2Manifold::e_faceA:
    {
        normal = b2Mul(xfA.q, manifold->localNormal);
        const b2Vec2 planePoint = b2Mul(xfA, manifold->localPoint);
        for (int32_t i = 0; i < manifold->pointCount; ++i)
        {
            const b2Vec2 clipPoint = b2Mul(xfB, manifold->points[i].localPoint);
            // cA is the point moved onto A's rounded surface and cB is B's surface below it. With
            // radii of 0.01 and a clip point 0.005 above the plane, they sit at 0.01 and -0.005,
            // giving a separation of -0.015 and a contact point midway at 0.0025.
            const b2Vec2 cA = clipPoint + (radiusA - b2Dot(clipPoint - planePoint, normal)) * normal;
            const b2Vec2 cB = clipPoint - radiusB * normal;
            points[i] = 0.5f * (cA + cB);
            separations[i] = b2Dot(cB - cA, normal);
        }
        break;
    }
    case b2Manifold::e_faceB:
    {
        normal = b2Mul(xfB.q, manifold->localNormal);
        const b2Vec2 planePoint = b2Mul(xfB, manifold->localPoint);
        for (int32_t i = 0; i < manifold->pointCount; ++i)
        {
            const b2Vec2 clipPoint = b2Mul(xfA, manifold->points[i].localPoint);
            const b2Vec2 cB = clipPoint + (radiusB - b2Dot(clipPoint - planePoint, normal)) * normal;
            const b2Vec2 cA = clipPoint - radiusA * normal;
            points[i] = 0.5f * (cA + cB);
            // Measured while the normal still points from B to A, hence the reversed order
            // compared with the faceA case.
            separations[i] = b2Dot(cA - cB, normal);
        }
        // The reference face was B's: turn the normal to point from A to B.
        normal = -normal;
        break;
    }
    }
}

// Keeps the part of the segment where dot(normal, v) <= offset and returns how many points were
// written; callers treat fewer than two as no contact.
int32_t b2ClipSegmentToLine(b2ClipVertex vOut[2], const b2ClipVertex vIn[2], const b2Vec2& normal, float offset,
    int32_t vertexIndexA)
{
    int32_t count = 0;
    const float distance0 = b2Dot(normal, vIn[0].v) - offset;
    const float distance1 = b2Dot(normal, vIn[1].v) - offset;

    if (distance0 <= 0.0f)
        vOut[count++] = vIn[0];
    if (distance1 <= 0.0f)
        vOut[count++] = vIn[1];

    // Strictly opposite signs mean exactly one end was kept, so the new point is the second and
    // cannot overrun vOut. An end on the line is kept as it is and adds nothing.
    if (distance0 * distance1 < 0.0f)
    {
        // Distances of -1 and 3 give -1 / -4 = 0.25, a quarter of the way from the first point.
        const float interp = distance0 / (distance0 - distance1);
        vOut[count].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
        // The new point lies where vertex A's side plane cuts B's edge.
        vOut[count].id.cf.indexA = static_cast<uint8_t>(vertexIndexA);
        vOut[count].id.cf.indexB = vIn[0].id.cf.indexB;
        vOut[count].id.cf.typeA = b2ContactFeature::e_vertex;
        vOut[count].id.cf.typeB = b2ContactFeature::e_face;
        ++count;
    }
    return count;
}

bool b2TestOverlap(const b2Shape* shapeA, int32_t indexA, const b2Shape* shapeB, int32_t indexB,
    const b2Transform& xfA, const b2Transform& xfB)
{
    b2DistanceInput input;
    input.proxyA.Set(shapeA, indexA);
    input.proxyB.Set(shapeB, indexB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;

    b2SimplexCache cache;
    // An empty cache makes the distance query start without a simplex from an earlier call.
    cache.count = 0;

    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // The distance already accounts for the radii, so touching shapes count as overlapping; the
    // small threshold absorbs rounding.
    return output.distance < 10.0f * b2Epsilon;
}
