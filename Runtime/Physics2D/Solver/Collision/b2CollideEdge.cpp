/*
 * Builds contact manifolds for an edge against a circle or a polygon, working in the edge's frame.
 * The circle case classifies the centre against the edge's ends and face. The polygon case runs
 * through b2EPCollider, which picks the colliding side, compares the edge's axis with the
 * polygon's axes, then clips the incident segment against the reference face. Its steps share
 * member state, so their order in Collide matters. Ghost vertices serve in both cases to stop
 * contacts at the internal joins of a chain.
 */
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"

namespace
{
// Writes a single point in e_circles form. The normal can stay zero because
// b2WorldManifold::Initialize derives it from the two points for this type. The vertex index, 0
// for A and 1 for B, keeps the contact ids of the two ends apart.
void SetEdgeVertexContact(b2Manifold* manifold, const b2Vec2& vertex, uint8_t vertexIndex, const b2Vec2& circleCentre)
{
    manifold->pointCount = 1;
    manifold->type = b2Manifold::e_circles;
    manifold->localNormal.SetZero();
    manifold->localPoint = vertex;
    manifold->points[0].id.key = 0;
    manifold->points[0].id.cf.indexA = vertexIndex;
    manifold->points[0].id.cf.typeA = b2ContactFeature::e_vertex;
    manifold->points[0].id.cf.indexB = 0;
    manifold->points[0].id.cf.typeB = b2ContactFeature::e_vertex;
    manifold->points[0].localPoint = circleCentre;
}
} // namespace

// The circle meets the edge in one of three regions: beyond vertex A, beyond vertex B, or along
// the face. A vertex region that a neighbouring edge (ghost vertex) also covers belongs to the
// neighbour, so a circle rolling over the join gets one contact, not two.
void b2CollideEdgeAndCircle(b2Manifold* manifold, const b2EdgeShape* edgeA, const b2Transform& xfA,
    const b2CircleShape* circleB, const b2Transform& xfB)
{
    manifold->pointCount = 0;

    // Circle centre in the edge's frame, so the edge's vertices are used untransformed.
    const b2Vec2 Q = b2MulT(xfA, b2Mul(xfB, circleB->m_p));
    const b2Vec2 A = edgeA->m_vertex1;
    const b2Vec2 B = edgeA->m_vertex2;
    const b2Vec2 e = B - A;

    // Unnormalised weights of A and B for the projection of Q, with u + v equal to e·e. For A =
    // (0,0), B = (4,0) and Q = (1,2), u = 12 and v = 4, which later gives P = (12A + 4B) / 16 =
    // (1,0).
    const float u = b2Dot(e, B - Q);
    const float v = b2Dot(e, Q - A);
    const float radius = edgeA->m_radius + circleB->m_radius;

    if (v <= 0.0f)
    {
        if (b2DistanceSquared(Q, A) > radius * radius)
            return;
        // A positive dot puts Q before A along the previous edge, which is the region that edge
        // handles itself.
        if (edgeA->m_hasVertex0 && b2Dot(A - edgeA->m_vertex0, A - Q) > 0.0f)
            return;

        SetEdgeVertexContact(manifold, A, 0, circleB->m_p);
        return;
    }

    if (u <= 0.0f)
    {
        if (b2DistanceSquared(Q, B) > radius * radius)
            return;
        // Mirror of the test at A: a positive dot puts Q past B along the next edge.
        if (edgeA->m_hasVertex3 && b2Dot(edgeA->m_vertex3 - B, Q - B) > 0.0f)
            return;

        SetEdgeVertexContact(manifold, B, 1, circleB->m_p);
        return;
    }

    // Cannot be zero here: a zero-length edge gives v = 0 and has already left through the vertex
    // A branch.
    const float den = b2Dot(e, e);
    const b2Vec2 P = (1.0f / den) * (u * A + v * B);
    if (b2DistanceSquared(Q, P) > radius * radius)
        return;

    // The edge is two-sided against circles, so the normal is flipped to whichever side holds the
    // centre.
    b2Vec2 n(-e.y, e.x);
    if (b2Dot(n, Q - A) < 0.0f)
        n.Set(-n.x, -n.y);
    n.Normalize();

    b2ContactFeature cf;
    cf.indexA = 0;
    cf.indexB = 0;
    cf.typeA = b2ContactFeature::e_face;
    cf.typeB = b2ContactFeature::e_vertex;
    manifold->pointCount = 1;
    manifold->type = b2Manifold::e_faceA;
    manifold->localNormal = n;
    manifold->localPoint = A;
    manifold->points[0].id.key = 0;
    manifold->points[0].id.cf = cf;
    manifold->points[0].localPoint = circleB->m_p;
}

namespace
{
// A candidate separating axis and the signed distance along it; a negative separation means
// overlap.
struct EdgePolygonAxis
{
    enum Type
    {
        e_unknown,
        e_edgeA,
        e_edgeB
    };

    Type type;
    // For e_edgeB the polygon edge that supplies the axis. For e_edgeA it is 0 for the front and 1
    // for the back, and Collide does not read it.
    int32_t index;
    float separation;
};

// Polygon B in the edge's frame.
struct EdgeTempPolygon
{
    b2Vec2 vertices[b2MaxPolygonVertices];
    b2Vec2 normals[b2MaxPolygonVertices];
    int32_t count;
};

// The face that the other shape's segment is clipped against, held in the edge's frame. i1 and i2
// index the vertices of whichever shape owns it, and the side planes bound it at v1 and v2.
struct EdgeReferenceFace
{
    int32_t i1, i2;
    b2Vec2 v1, v2;
    b2Vec2 normal;
    b2Vec2 sideNormal1;
    float sideOffset1;
    b2Vec2 sideNormal2;
    float sideOffset2;
};

// Collides an edge (with its ghost neighbours) against a polygon. The side of the edge that the
// polygon's centroid is on, together with the neighbours' normals and whether each corner is
// convex, decides which side collides (front or back) and the range of normals a contact may
// take; a polygon axis outside that range would catch on an internal corner and is skipped.
class b2EPCollider
{
public:
    // Leaves zero, one or two points in the manifold; zero means no contact.
    void Collide(b2Manifold* manifold, const b2EdgeShape* edgeA, const b2Transform& xfA,
        const b2PolygonShape* polygonB, const b2Transform& xfB);

private:
    void ChooseSideAndLimits();
    EdgePolygonAxis ComputeEdgeSeparation() const;
    EdgePolygonAxis ComputePolygonSeparation() const;

    EdgeTempPolygon m_polygonB;
    // Takes polygon B's coordinates into edge A's frame; its inverse takes them back.
    b2Transform m_xf;
    b2Vec2 m_centroidB;
    // The edge is v1 to v2. v0 and v3 are the ghosts and mean something only when their flags are
    // set.
    b2Vec2 m_v0, m_v1, m_v2, m_v3;
    b2Vec2 m_normal0, m_normal1, m_normal2;
    // Normal of the colliding side, n1 or -n1, pointing from the edge towards the polygon.
    b2Vec2 m_normal;
    // Bounds on the contact normal towards the two ends. The upper limit guards the v2 end when
    // the front collides and the v1 end when the back does; the lower limit guards the other one.
    b2Vec2 m_lowerLimit, m_upperLimit;
    float m_radius;
    bool m_front;
    bool m_hasVertex0, m_hasVertex3;
    // Whether the corners at v1 and v2 are convex as seen from the front.
    bool m_convex1, m_convex2;
    // Signed distances of the polygon's centroid from the lines of the previous, current and next
    // edges; positive is in front.
    float m_offset0, m_offset1, m_offset2;
};

// Reads the normals, offsets and convexity flags, and sets m_front, m_normal and the two limits
// that the separation tests depend on. At a convex corner, being in front of either edge is enough
// for a front collision; at a concave corner the centroid must be in front of both.
void b2EPCollider::ChooseSideAndLimits()
{
    const b2Vec2 n0 = m_normal0, n1 = m_normal1, n2 = m_normal2;
    // An absent neighbour leaves its offset at 0 and so its flag true, but the branches below read
    // flags only for neighbours that exist.
    const bool front0 = m_offset0 >= 0.0f, front1 = m_offset1 >= 0.0f, front2 = m_offset2 >= 0.0f;

    // Each case: whether the front collides, then (lower, upper) limits for front and back.
    if (m_hasVertex0 && m_hasVertex3)
    {
        if (m_convex1 && m_convex2)
        {
            m_front = front0 || front1 || front2;
            // Seen from behind, both corners are concave, so both limits collapse to -n1 and
            // essentially only the face normal is admissible.
            m_lowerLimit = m_front ? n0 : -n1;
            m_upperLimit = m_front ? n2 : -n1;
        }
        else if (m_convex1)
        {
            m_front = front0 || (front1 && front2);
            m_lowerLimit = m_front ? n0 : -n2;
            m_upperLimit = m_front ? n1 : -n1;
        }
        else if (m_convex2)
        {
            m_front = front2 || (front0 && front1);
            m_lowerLimit = m_front ? n1 : -n1;
            m_upperLimit = m_front ? n2 : -n0;
        }
        else
        {
            // Both corners are concave from the front, so the front admits only n1, while the
            // back, where they are convex, may swing out to the neighbours' normals.
            m_front = front0 && front1 && front2;
            m_lowerLimit = m_front ? n1 : -n2;
            m_upperLimit = m_front ? n1 : -n0;
        }
    }
    else if (m_hasVertex0)
    {
        if (m_convex1)
        {
            m_front = front0 || front1;
            m_lowerLimit = m_front ? n0 : n1;
            // With no neighbour at v2, that end is left open by a limit opposite to m_normal. For
            // the front, the later test becomes dot(n, n1) + 1 < -b2AngularSlop, which unit
            // vectors cannot satisfy.
            m_upperLimit = -n1;
        }
        else
        {
            m_front = front0 && front1;
            m_lowerLimit = n1;
            m_upperLimit = m_front ? -n1 : -n0;
        }
    }
    else if (m_hasVertex3)
    {
        if (m_convex2)
        {
            m_front = front1 || front2;
            m_lowerLimit = -n1;
            m_upperLimit = m_front ? n2 : n1;
        }
        else
        {
            m_front = front1 && front2;
            m_lowerLimit = m_front ? -n1 : -n2;
            m_upperLimit = n1;
        }
    }
    else
    {
        // An isolated edge takes the side the centroid is on, and both limits oppose m_normal, so
        // no polygon axis is skipped.
        m_front = front1;
        m_lowerLimit = m_front ? -n1 : n1;
        m_upperLimit = m_front ? -n1 : n1;
    }
    m_normal = m_front ? n1 : -n1;
}

void b2EPCollider::Collide(b2Manifold* manifold, const b2EdgeShape* edgeA, const b2Transform& xfA,
    const b2PolygonShape* polygonB, const b2Transform& xfB)
{
    m_xf = b2MulT(xfA, xfB);
    m_centroidB = b2Mul(m_xf, polygonB->m_centroid);

    m_v0 = edgeA->m_vertex0;
    m_v1 = edgeA->m_vertex1;
    m_v2 = edgeA->m_vertex2;
    m_v3 = edgeA->m_vertex3;
    m_hasVertex0 = edgeA->m_hasVertex0;
    m_hasVertex3 = edgeA->m_hasVertex3;

    b2Vec2 edge1 = m_v2 - m_v1;
    edge1.Normalize();
    // The normal points to the right of v1 to v2: an edge along (1,0) gets (0,-1). That side is
    // the front.
    m_normal1.Set(edge1.y, -edge1.x);
    m_offset1 = b2Dot(m_normal1, m_centroidB - m_v1);
    m_offset0 = 0.0f;
    m_offset2 = 0.0f;
    m_convex1 = false;
    m_convex2 = false;
    m_normal0.SetZero();
    m_normal2.SetZero();

    if (m_hasVertex0)
    {
        b2Vec2 edge0 = m_v1 - m_v0;
        edge0.Normalize();
        m_normal0.Set(edge0.y, -edge0.x);
        // A left turn at v1 is convex, because the front lies on the outside of the bend: edge0 =
        // (1,0) and edge1 = (0,1) give a cross of 1. A straight join counts as convex here but not
        // at v2, where the comparison is strict.
        m_convex1 = b2Cross(edge0, edge1) >= 0.0f;
        m_offset0 = b2Dot(m_normal0, m_centroidB - m_v0);
    }
    if (m_hasVertex3)
    {
        b2Vec2 edge2 = m_v3 - m_v2;
        edge2.Normalize();
        m_normal2.Set(edge2.y, -edge2.x);
        m_convex2 = b2Cross(edge1, edge2) > 0.0f;
        m_offset2 = b2Dot(m_normal2, m_centroidB - m_v2);
    }

    // Must come after the offsets and convexity flags are set, and before the separation tests,
    // which use m_normal and the limits.
    ChooseSideAndLimits();

    m_polygonB.count = polygonB->m_count;
    for (int32_t i = 0; i < polygonB->m_count; ++i)
    {
        m_polygonB.vertices[i] = b2Mul(m_xf, polygonB->m_vertices[i]);
        // Normals are directions, so they are rotated without the translation.
        m_polygonB.normals[i] = b2Mul(m_xf.q, polygonB->m_normals[i]);
    }

    // One skin radius for the edge and one for the polygon. Shapes closer than this already
    // produce contact points.
    m_radius = 2.0f * g_Box2DTunables.polygonRadius();
    // Cleared before the early returns, so each of them reports no contact.
    manifold->pointCount = 0;

    const EdgePolygonAxis edgeAxis = ComputeEdgeSeparation();
    if (edgeAxis.type == EdgePolygonAxis::e_unknown || edgeAxis.separation > m_radius)
        return;

    const EdgePolygonAxis polygonAxis = ComputePolygonSeparation();
    // An unknown type means the limits rejected every polygon axis; the edge's axis then stands
    // alone.
    if (polygonAxis.type != EdgePolygonAxis::e_unknown && polygonAxis.separation > m_radius)
        return;

    // Prefer the edge axis unless the polygon's is clearly better, to keep the choice steady.
    constexpr float kRelativeTolerance = 0.98f;
    constexpr float kAbsoluteTolerance = 0.001f;
    EdgePolygonAxis primaryAxis = edgeAxis;
    // With an edge separation of -0.01 the threshold is -0.0098 + 0.001 = -0.0088: a polygon axis
    // at -0.009 loses and one at -0.008 wins.
    if (polygonAxis.type != EdgePolygonAxis::e_unknown &&
        polygonAxis.separation > kRelativeTolerance * edgeAxis.separation + kAbsoluteTolerance)
        primaryAxis = polygonAxis;

    b2ClipVertex ie[2];
    EdgeReferenceFace rf;
    if (primaryAxis.type == EdgePolygonAxis::e_edgeA)
    {
        manifold->type = b2Manifold::e_faceA;

        // The polygon's edge most anti-parallel to the contact normal.
        int32_t bestIndex = 0;
        float bestValue = b2Dot(m_normal, m_polygonB.normals[0]);
        for (int32_t i = 1; i < m_polygonB.count; ++i)
        {
            const float value = b2Dot(m_normal, m_polygonB.normals[i]);
            if (value < bestValue)
            {
                bestValue = value;
                bestIndex = i;
            }
        }
        const int32_t i1 = bestIndex;
        // Normal i belongs to the edge from vertex i to vertex i + 1, and the last edge wraps to
        // vertex 0.
        const int32_t i2 = i1 + 1 < m_polygonB.count ? i1 + 1 : 0;

        ie[0].v = m_polygonB.vertices[i1];
        ie[0].id.cf.indexA = 0;
        ie[0].id.cf.indexB = static_cast<uint8_t>(i1);
        ie[0].id.cf.typeA = b2ContactFeature::e_face;
        ie[0].id.cf.typeB = b2ContactFeature::e_vertex;

        ie[1].v = m_polygonB.vertices[i2];
        ie[1].id.cf.indexA = 0;
        ie[1].id.cf.indexB = static_cast<uint8_t>(i2);
        ie[1].id.cf.typeA = b2ContactFeature::e_face;
        ie[1].id.cf.typeB = b2ContactFeature::e_vertex;

        if (m_front)
        {
            rf.i1 = 0;
            rf.i2 = 1;
            rf.v1 = m_v1;
            rf.v2 = m_v2;
            rf.normal = m_normal1;
        }
        else
        {
            // The ends swap along with the normal because the side planes are derived from it.
            // Unswapped, the two planes would face the wrong ways and keep nothing of the face.
            rf.i1 = 1;
            rf.i2 = 0;
            rf.v1 = m_v2;
            rf.v2 = m_v1;
            rf.normal = -m_normal1;
        }
    }
    else
    {
        manifold->type = b2Manifold::e_faceB;

        // The polygon owns the reference face, so the edge itself is the segment to be clipped.
        ie[0].v = m_v1;
        ie[0].id.cf.indexA = 0;
        ie[0].id.cf.indexB = static_cast<uint8_t>(primaryAxis.index);
        ie[0].id.cf.typeA = b2ContactFeature::e_vertex;
        ie[0].id.cf.typeB = b2ContactFeature::e_face;

        ie[1].v = m_v2;
        ie[1].id.cf.indexA = 0;
        ie[1].id.cf.indexB = static_cast<uint8_t>(primaryAxis.index);
        ie[1].id.cf.typeA = b2ContactFeature::e_vertex;
        ie[1].id.cf.typeB = b2ContactFeature::e_face;

        rf.i1 = primaryAxis.index;
        rf.i2 = rf.i1 + 1 < m_polygonB.count ? rf.i1 + 1 : 0;
        rf.v1 = m_polygonB.vertices[rf.i1];
        rf.v2 = m_polygonB.vertices[rf.i2];
        rf.normal = m_polygonB.normals[rf.i1];
    }

    // Side normals point outwards past each end. For the front of an edge from (0,0) to (1,0) the
    // normal is (0,-1), so sideNormal1 is (-1,0) with offset 0 and sideNormal2 is (1,0) with
    // offset 1, which keeps x between 0 and 1.
    rf.sideNormal1.Set(rf.normal.y, -rf.normal.x);
    rf.sideNormal2 = -rf.sideNormal1;
    rf.sideOffset1 = b2Dot(rf.sideNormal1, rf.v1);
    rf.sideOffset2 = b2Dot(rf.sideNormal2, rf.v2);

    b2ClipVertex clipPoints1[2];
    b2ClipVertex clipPoints2[2];
    // Losing an end means the segment lies beside the face. The type may already be written, but
    // pointCount is still 0.
    if (b2ClipSegmentToLine(clipPoints1, ie, rf.sideNormal1, rf.sideOffset1, rf.i1) < b2MaxManifoldPoints)
        return;
    if (b2ClipSegmentToLine(clipPoints2, clipPoints1, rf.sideNormal2, rf.sideOffset2, rf.i2) < b2MaxManifoldPoints)
        return;

    if (primaryAxis.type == EdgePolygonAxis::e_edgeA)
    {
        manifold->localNormal = rf.normal;
        manifold->localPoint = rf.v1;
    }
    else
    {
        // rf is in the edge's frame, while an e_faceB manifold stores its plane in B's, so the
        // polygon's own arrays are read with the same index.
        manifold->localNormal = polygonB->m_normals[rf.i1];
        manifold->localPoint = polygonB->m_vertices[rf.i1];
    }

    int32_t pointCount = 0;
    for (int32_t i = 0; i < b2MaxManifoldPoints; ++i)
    {
        // Clipping limits the points only sideways; this drops those further than the skins from
        // the face and packs the rest from slot 0.
        const float separation = b2Dot(rf.normal, clipPoints2[i].v - rf.v1);
        if (separation <= m_radius)
        {
            b2ManifoldPoint* cp = manifold->points + pointCount;
            if (primaryAxis.type == EdgePolygonAxis::e_edgeA)
            {
                // An e_faceA manifold keeps its points in B's frame, where
                // b2WorldManifold::Initialize expects them.
                cp->localPoint = b2MulT(m_xf, clipPoints2[i].v);
                cp->id = clipPoints2[i].id;
            }
            else
            {
                // The clipped points are already in A's frame, as e_faceB requires.
                cp->localPoint = clipPoints2[i].v;
                cp->id.cf.typeA = clipPoints2[i].id.cf.typeB;
                cp->id.cf.typeB = clipPoints2[i].id.cf.typeA;
                cp->id.cf.indexA = clipPoints2[i].id.cf.indexB;
                cp->id.cf.indexB = clipPoints2[i].id.cf.indexA;
            }
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
}

// Finds the polygon vertex that lies deepest along m_normal. Measuring from m_v1 is enough, since
// the normal is perpendicular to the edge and v2 would give the same distance.
EdgePolygonAxis b2EPCollider::ComputeEdgeSeparation() const
{
    EdgePolygonAxis axis;
    axis.type = EdgePolygonAxis::e_edgeA;
    axis.index = m_front ? 0 : 1;
    axis.separation = FLT_MAX;
    for (int32_t i = 0; i < m_polygonB.count; ++i)
    {
        const float s = b2Dot(m_normal, m_polygonB.vertices[i] - m_v1);
        if (s < axis.separation)
            axis.separation = s;
    }
    return axis;
}

// Tries each polygon normal as an axis and returns the largest separation among the admissible
// ones, or e_unknown if none qualifies. Relies on m_normal, the limits and m_radius being set.
EdgePolygonAxis b2EPCollider::ComputePolygonSeparation() const
{
    EdgePolygonAxis axis;
    axis.type = EdgePolygonAxis::e_unknown;
    axis.index = -1;
    axis.separation = -FLT_MAX;

    const b2Vec2 perp(-m_normal.y, m_normal.x);
    for (int32_t i = 0; i < m_polygonB.count; ++i)
    {
        // Negated so that it points from the edge to the polygon, like m_normal and the limits.
        const b2Vec2 n = -m_polygonB.normals[i];
        const float s1 = b2Dot(n, m_polygonB.vertices[i] - m_v1);
        const float s2 = b2Dot(n, m_polygonB.vertices[i] - m_v2);
        // The edge end that reaches deeper behind this polygon face sets the separation.
        const float s = b2Min(s1, s2);
        // Comes before the limit tests because a gap on any axis rules out contact, even one that
        // could not serve as a contact normal.
        if (s > m_radius)
        {
            // Separated along this axis: no contact.
            axis.type = EdgePolygonAxis::e_edgeB;
            axis.index = i;
            axis.separation = s;
            return axis;
        }

        // Axes outside the admissible normals would catch on an internal corner.
        if (b2Dot(n, perp) >= 0.0f)
        {
            // Skips n when it leans further from m_normal than the limit does, with a small slop.
            // A limit equal to m_normal requires dot(n, m_normal) to be at least 1 -
            // b2AngularSlop.
            if (b2Dot(n - m_upperLimit, m_normal) < -b2AngularSlop)
                continue;
        }
        else
        {
            if (b2Dot(n - m_lowerLimit, m_normal) < -b2AngularSlop)
                continue;
        }

        if (s > axis.separation)
        {
            axis.type = EdgePolygonAxis::e_edgeB;
            axis.index = i;
            axis.separation = s;
        }
    }
    return axis;
}
} // namespace

void b2CollideEdgeAndPolygon(b2Manifold* manifold, const b2EdgeShape* edgeA, const b2Transform& xfA,
    const b2PolygonShape* polygonB, const b2Transform& xfB)
{
    b2EPCollider collider;
    collider.Collide(manifold, edgeA, xfA, polygonB, xfB);
}
