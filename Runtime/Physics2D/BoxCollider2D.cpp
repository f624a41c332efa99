/*
 * Turns a sized, offset rectangle into one solver polygon on the body that the base class picks.
 * BuildShapes maps the four corners through the relative matrix, tests them with IsValidPolygon
 * and only then hands a polygon to CreateFixtures, so degenerate corners end in an invalid flag
 * and no fixture. The test welds close points, wraps a convex hull around the rest and measures
 * its area. The reset and consistency methods supply and repair the size from which the shape is
 * built.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(BoxCollider2D)
RADIR_IMPLEMENT_RUN_TRANSFER(BoxCollider2D)

namespace
{
constexpr int kPolygonMaxPoints = 8;
// A squared distance: points closer than 0.0025 units count as one, as 0.0025 x 0.0025 = 6.25e-6.
constexpr float kPolygonWeldDistanceSquared = 6.25e-6f;
constexpr float kFloatEpsilon = 1.1920929e-7f;

float Cross2D(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

Vector2f Subtract2D(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}

float LengthSquared2D(const Vector2f& v)
{
    return v.x * v.x + v.y * v.y;
}

// The gift-wrapped hull of the welded points; 0 when it does not close within the limit.
int WrapConvexHull(const Vector2f* points, int count, Vector2f* hull)
{
    int start = 0;
    for (int i = 1; i < count; ++i)
    {
        // The rightmost point, the lowest one on a tie, is sure to be a hull corner, so the walk
        // can start and end there.
        if (points[i].x > points[start].x || (points[i].x == points[start].x && points[i].y < points[start].y))
            start = i;
    }
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        // Rounding can keep the walk from coming back to the start; the cap ends it and keeps the
        // writes inside the caller's eight slots.
        if (hullCount == kPolygonMaxPoints)
            return 0;
        hull[hullCount++] = points[current];
        int next = 0;
        for (int j = 1; j < count; ++j)
        {
            // The current point cannot end its own edge: its zero vector would make every cross
            // product zero.
            if (next == current)
            {
                next = j;
                continue;
            }
            const Vector2f r = Subtract2D(points[next], points[current]);
            const Vector2f v = Subtract2D(points[j], points[current]);
            const float c = Cross2D(r, v);
            // A negative cross product puts point j clockwise of the candidate edge, so the final
            // choice leaves the other points on its left and the hull runs counter-clockwise.
            // Among collinear points the farthest wins, which drops those in the middle of an
            // edge.
            if (c < 0.0f || (c == 0.0f && LengthSquared2D(v) > LengthSquared2D(r)))
                next = j;
        }
        current = next;
        if (next == start)
            return hullCount;
    }
}
} // namespace

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode)
{
}

BoxCollider2D::~BoxCollider2D() = default;

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
}

void BoxCollider2D::ResetAfterAdd()
{
    Super::ResetAfterAdd();
    Vector2f center;
    Vector2f extents;
    if (!GetRendererBoundsToFit(center, extents))
        return;
    m_Size = Vector2f(2.0f * extents.x, 2.0f * extents.y);
    m_Offset = center;
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!std::isfinite(m_Size.x) || !std::isfinite(m_Size.y))
    {
        m_Size = Vector2f(1.0f, 1.0f);
        return;
    }
    // Zero and negative sizes are raised, so 3 by -2 becomes 3 by 0.0001.
    if (!(m_Size.x > 1e-4f))
        m_Size.x = 1e-4f;
    if (!(m_Size.y > 1e-4f))
        m_Size.y = 1e-4f;
}

bool BoxCollider2D::IsValidPolygon(const Vector2f* points, int count)
{
    if (count < 3 || count > kPolygonMaxPoints)
        return false;
    Vector2f welded[kPolygonMaxPoints];
    int weldedCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < weldedCount && unique; ++j)
            unique = LengthSquared2D(Subtract2D(points[i], welded[j])) >= kPolygonWeldDistanceSquared;
        if (unique)
            welded[weldedCount++] = points[i];
    }
    if (weldedCount < 3)
        return false;
    Vector2f hull[kPolygonMaxPoints];
    const int hullCount = WrapConvexHull(welded, weldedCount, hull);
    if (hullCount < 3)
        return false;
    float area = 0.0f;
    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f& a = hull[i];
        const Vector2f& b = hull[(i + 1) % hullCount];
        // Written as a negated comparison so that a NaN length is rejected too.
        if (!(LengthSquared2D(Subtract2D(b, a)) > kFloatEpsilon * kFloatEpsilon))
            return false;
        // Shoelace sum, positive for the counter-clockwise hull: a unit square centred on the
        // origin adds 0.25 per edge and gives 1.
        area += 0.5f * Cross2D(a, b);
    }
    return std::isfinite(area) && area > kFloatEpsilon;
}

void BoxCollider2D::BuildShapes(Rigidbody2D* excluded)
{
    if (!IsActiveAndPresent())
        return;
    Matrix4x4f m;
    b2Body* body = FindBodyAndRelativeMatrix(excluded, m);
    const Vector2f h(m_Size.x * 0.5f, m_Size.y * 0.5f);
    const Vector2f o = m_Offset;
    const Vector2f corners[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    Vector2f points[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector2f& c = corners[i];
        // The corners lie at z = 0, so the matrix's third column drops out and the fourth adds the
        // translation.
        points[i] = Vector2f(m.Get(0, 0) * c.x + m.Get(0, 1) * c.y + m.Get(0, 3), m.Get(1, 0) * c.x + m.Get(1, 1) * c.y + m.Get(1, 3));
    }
    if (!IsValidPolygon(points, 4))
    {
        // The flag stays up until DestroyFixtures clears it on the next rebuild or removal.
        SetShapeInvalid();
        return;
    }
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = b2Vec2(points[i].x, points[i].y);
    b2PolygonShape shape;
    shape.m_radius = g_Box2DTunables.polygonRadius();
    shape.Set(vertices, 4);
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(m, definition, body);
}
