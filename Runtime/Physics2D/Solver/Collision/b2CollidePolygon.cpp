/*
 * Builds the contact manifold for two convex polygons by separating axes and clipping.
 * b2FindMaxSeparation runs once in each direction, and a gap wider than the combined radii ends
 * the work early. Otherwise the better axis names the reference polygon, FindIncidentPolygonEdge
 * picks the facing edge of the other one, and two clips trim it to the reference face. From there
 * on, poly1 is the reference and poly2 the incident polygon, whichever of A and B they are.
 */
#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

namespace
{
// The largest separation of poly2 from an edge of poly1, and that edge.
float b2FindMaxSeparation(int32_t* edgeIndex, const b2PolygonShape* poly1, const b2Transform& xf1,
    const b2PolygonShape* poly2, const b2Transform& xf2)
{
    const int32_t count1 = poly1->m_count;
    const int32_t count2 = poly2->m_count;
    const b2Vec2* n1s = poly1->m_normals;
    const b2Vec2* v1s = poly1->m_vertices;
    const b2Vec2* v2s = poly2->m_vertices;
    // Takes poly1's coordinates into poly2's frame, so the inner loop can read poly2's vertices
    // untransformed.
    const b2Transform xf = b2MulT(xf2, xf1);

    int32_t bestIndex = 0;
    float maxSeparation = -FLT_MAX;
    for (int32_t i = 0; i < count1; ++i)
    {
        // Poly1's edge in poly2's frame.
        const b2Vec2 n = b2Mul(xf.q, n1s[i]);
        const b2Vec2 v1 = b2Mul(xf, v1s[i]);

        // The inner loop finds poly2's deepest vertex behind this edge, and the outer one keeps
        // the edge where that depth is least. For unit squares spanning x 0 to 1 and 0.9 to 1.9 at
        // the same height, the right edge gives -0.1, the left -1.9, and the top and bottom -1, so
        // the right edge wins.
        float si = FLT_MAX;
        for (int32_t j = 0; j < count2; ++j)
        {
            const float sij = b2Dot(n, v2s[j] - v1);
            if (sij < si)
                si = sij;
        }
        if (si > maxSeparation)
        {
            maxSeparation = si;
            bestIndex = i;
        }
    }
    *edgeIndex = bestIndex;
    return maxSeparation;
}

// The edge of poly2 most anti-parallel to poly1's reference edge, in world space.
void FindIncidentPolygonEdge(b2ClipVertex c[2], const b2PolygonShape* poly1, const b2Transform& xf1, int32_t edge1,
    const b2PolygonShape* poly2, const b2Transform& xf2)
{
    const b2Vec2* normals1 = poly1->m_normals;
    const int32_t count2 = poly2->m_count;
    const b2Vec2* vertices2 = poly2->m_vertices;
    const b2Vec2* normals2 = poly2->m_normals;

    // Reference normal taken through world space into poly2's frame, to compare directly with
    // normals2.
    const b2Vec2 normal1 = b2MulT(xf2.q, b2Mul(xf1.q, normals1[edge1]));

    int32_t index = 0;
    float minDot = FLT_MAX;
    for (int32_t i = 0; i < count2; ++i)
    {
        const float dot = b2Dot(normal1, normals2[i]);
        if (dot < minDot)
        {
            minDot = dot;
            index = i;
        }
    }

    const int32_t i1 = index;
    const int32_t i2 = i1 + 1 < count2 ? i1 + 1 : 0;

    c[0].v = b2Mul(xf2, vertices2[i1]);
    // In these ids A stands for the reference polygon and B for the incident one, which is why the
    // caller swaps them when B is the reference.
    c[0].id.cf.indexA = static_cast<uint8_t>(edge1);
    c[0].id.cf.indexB = static_cast<uint8_t>(i1);
    c[0].id.cf.typeA = b2ContactFeature::e_face;
    c[0].id.cf.typeB = b2ContactFeature::e_vertex;

    c[1].v = b2Mul(xf2, vertices2[i2]);
    c[1].id.cf.indexA = static_cast<uint8_t>(edge1);
    c[1].id.cf.indexB = static_cast<uint8_t>(i2);
    c[1].id.cf.typeA = b2ContactFeature::e_face;
    c[1].id.cf.typeB = b2ContactFeature::e_vertex;
}
} // namespace

// The axis of least penetration picks a reference face (A's unless B's is clearly better, so
// the choice does not flicker); the incident edge of the other polygon is clipped to the
// reference face's side planes, and the points below the face (within the radii) remain.
void b2CollidePolygons(b2Manifold* manifold, const b2PolygonShape* polyA, const b2Transform& xfA,
    const b2PolygonShape* polyB, const b2Transform& xfB)
{
    // Cleared first, so each early return below reports no contact.
    manifold->pointCount = 0;
    const float totalRadius = polyA->m_radius + polyB->m_radius;

    int32_t edgeA = 0;
    const float separationA = b2FindMaxSeparation(&edgeA, polyA, xfA, polyB, xfB);
    if (separationA > totalRadius)
        return;

    int32_t edgeB = 0;
    const float separationB = b2FindMaxSeparation(&edgeB, polyB, xfB, polyA, xfA);
    if (separationB > totalRadius)
        return;

    const b2PolygonShape* poly1;
    const b2PolygonShape* poly2;
    b2Transform xf1, xf2;
    int32_t edge1;
    uint8_t flip;
    constexpr float kReferenceFaceTolerance = 0.1f * b2LinearSlop;

    // The margin makes A win ties and near ties; switching reference between steps would change
    // the contact ids.
    if (separationB > separationA + kReferenceFaceTolerance)
    {
        poly1 = polyB;
        poly2 = polyA;
        xf1 = xfB;
        xf2 = xfA;
        edge1 = edgeB;
        manifold->type = b2Manifold::e_faceB;
        flip = 1;
    }
    else
    {
        poly1 = polyA;
        poly2 = polyB;
        xf1 = xfA;
        xf2 = xfB;
        edge1 = edgeA;
        manifold->type = b2Manifold::e_faceA;
        flip = 0;
    }

    b2ClipVertex incidentEdge[2];
    FindIncidentPolygonEdge(incidentEdge, poly1, xf1, edge1, poly2, xf2);

    const int32_t count1 = poly1->m_count;
    const b2Vec2* vertices1 = poly1->m_vertices;
    const int32_t iv1 = edge1;
    const int32_t iv2 = edge1 + 1 < count1 ? edge1 + 1 : 0;

    b2Vec2 v11 = vertices1[iv1];
    b2Vec2 v12 = vertices1[iv2];

    b2Vec2 localTangent = v12 - v11;
    localTangent.Normalize();
    // Crossing with 1 turns the tangent clockwise: (1,0) becomes (0,-1), which is outward for
    // counter-clockwise vertices.
    const b2Vec2 localNormal = b2Cross(localTangent, 1.0f);
    const b2Vec2 planePoint = 0.5f * (v11 + v12);

    const b2Vec2 tangent = b2Mul(xf1.q, localTangent);
    const b2Vec2 normal = b2Cross(tangent, 1.0f);

    v11 = b2Mul(xf1, v11);
    v12 = b2Mul(xf1, v12);

    const float frontOffset = b2Dot(normal, v11);
    // The side planes are pushed out by the radii. A face from x = 0 to x = 2 with tangent (1,0)
    // and a total radius of 0.02 keeps points from -0.02 to 2.02.
    const float sideOffset1 = -b2Dot(tangent, v11) + totalRadius;
    const float sideOffset2 = b2Dot(tangent, v12) + totalRadius;

    b2ClipVertex clipPoints1[2];
    b2ClipVertex clipPoints2[2];
    if (b2ClipSegmentToLine(clipPoints1, incidentEdge, -tangent, sideOffset1, iv1) < 2)
        return;
    if (b2ClipSegmentToLine(clipPoints2, clipPoints1, tangent, sideOffset2, iv2) < 2)
        return;

    // Both stay in the reference polygon's frame. The midpoint serves as the plane point, though
    // any point on the face would give the same distances.
    manifold->localNormal = localNormal;
    manifold->localPoint = planePoint;

    int32_t pointCount = 0;
    for (int32_t i = 0; i < b2MaxManifoldPoints; ++i)
    {
        // Height above the reference face: negative is penetration, and a gap up to the total
        // radius still counts as a contact.
        const float separation = b2Dot(normal, clipPoints2[i].v) - frontOffset;
        if (separation <= totalRadius)
        {
            b2ManifoldPoint* cp = manifold->points + pointCount;
            // Stored in the incident polygon's frame, which is B's for e_faceA and A's for
            // e_faceB, matching what b2WorldManifold::Initialize reads.
            cp->localPoint = b2MulT(xf2, clipPoints2[i].v);
            cp->id = clipPoints2[i].id;
            if (flip)
            {
                // Keep the id's halves naming A and B whichever polygon was the reference.
                const b2ContactFeature cf = cp->id.cf;
                cp->id.cf.indexA = cf.indexB;
                cp->id.cf.indexB = cf.indexA;
                cp->id.cf.typeA = cf.typeB;
                cp->id.cf.typeB = cf.typeA;
            }
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
}
