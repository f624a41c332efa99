#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"

#include <new>

namespace
{
// Half the linear slop, squared: closer points are one point.
constexpr float kPolygonWeldDistanceSquared = (0.5f * b2LinearSlop) * (0.5f * b2LinearSlop);
} // namespace

b2PolygonShape::b2PolygonShape()
{
    m_type = e_polygon;
    // Copied at construction: a later change of the setting leaves existing shapes alone.
    m_radius = g_Box2DTunables.polygonRadius();
    m_count = 0;
    m_centroid.SetZero();
}

b2Shape* b2PolygonShape::Clone(b2BlockAllocator* allocator) const
{
    void* memory = allocator->Allocate(sizeof(b2PolygonShape));
    return new (memory) b2PolygonShape(*this);
}

void b2PolygonShape::SetAsUnitBox()
{
    m_count = 4;
    m_vertices[0].Set(-1.0f, -1.0f);
    m_vertices[1].Set(1.0f, -1.0f);
    m_vertices[2].Set(1.0f, 1.0f);
    m_vertices[3].Set(-1.0f, 1.0f);
    m_normals[0].Set(0.0f, -1.0f);
    m_normals[1].Set(1.0f, 0.0f);
    m_normals[2].Set(0.0f, 1.0f);
    m_normals[3].Set(-1.0f, 0.0f);
    m_centroid.SetZero();
}

void b2PolygonShape::Set(const b2Vec2* points, int32_t count)
{
    if (count < 3)
    {
        SetAsUnitBox();
        return;
    }

    const int32_t n = b2Min(count, b2MaxPolygonVertices);
    b2Vec2 ps[b2MaxPolygonVertices];
    int32_t tempCount = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const b2Vec2 v = points[i];
        bool unique = true;
        for (int32_t j = 0; j < tempCount; ++j)
        {
            if (b2DistanceSquared(v, ps[j]) < kPolygonWeldDistanceSquared)
            {
                unique = false;
                break;
            }
        }
        if (unique)
            ps[tempCount++] = v;
    }

    if (tempCount < 3)
    {
        SetAsUnitBox();
        return;
    }

    // Gift wrapping from the rightmost point (lowest on ties); of collinear candidates the
    // farthest is taken, so the hull keeps no point in the middle of an edge.
    int32_t i0 = 0;
    float x0 = ps[0].x;
    for (int32_t i = 1; i < tempCount; ++i)
    {
        const float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y))
        {
            i0 = i;
            x0 = x;
        }
    }

    int32_t hull[b2MaxPolygonVertices];
    int32_t m = 0;
    int32_t ih = i0;
    for (;;)
    {
        // With points that are not numbers (or infinite) the wrap can circle without returning
        // to the start: give up once every point was used.
        if (m == tempCount)
        {
            SetAsUnitBox();
            return;
        }
        hull[m] = ih;

        int32_t ie = 0;
        for (int32_t j = 1; j < tempCount; ++j)
        {
            if (ie == ih)
            {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            if (c < 0.0f)
                ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared())
                ie = j;
        }

        ++m;
        ih = ie;
        if (ie == i0)
            break;
    }

    // All kept points on one line make a hull of two points and no area to divide by.
    if (m < 3)
    {
        SetAsUnitBox();
        return;
    }

    b2Vec2 centroid(0.0f, 0.0f);
    float area = 0.0f;
    constexpr float inv3 = 1.0f / 3.0f;
    for (int32_t i = 0; i < m; ++i)
    {
        const b2Vec2 p1 = ps[hull[i]];
        const b2Vec2 p2 = ps[hull[i + 1 < m ? i + 1 : 0]];
        const float triangleArea = 0.5f * b2Cross(p1, p2);
        area += triangleArea;
        centroid += triangleArea * inv3 * (p1 + p2);
    }
    if (!(area > b2Epsilon) || !b2IsValid(area))
    {
        SetAsUnitBox();
        return;
    }

    m_count = m;
    for (int32_t i = 0; i < m; ++i)
        m_vertices[i] = ps[hull[i]];
    for (int32_t i = 0; i < m; ++i)
    {
        const b2Vec2 edge = m_vertices[i + 1 < m ? i + 1 : 0] - m_vertices[i];
        m_normals[i] = b2Cross(edge, 1.0f);
        m_normals[i].Normalize();
    }
    m_centroid = (1.0f / area) * centroid;
}

bool b2PolygonShape::TestPoint(const b2Transform& xf, const b2Vec2& p) const
{
    const b2Vec2 pLocal = b2MulT(xf.q, p - xf.p);
    for (int32_t i = 0; i < m_count; ++i)
    {
        if (b2Dot(m_normals[i], pLocal - m_vertices[i]) > 0.0f)
            return false;
    }
    return true;
}

// Clips the ray against every edge's half plane; the entering edge gives the normal. A ray that
// starts inside never enters and reports nothing. The skin is ignored.
bool b2PolygonShape::RayCast(b2RayCastOutput* output, const b2RayCastInput& input, const b2Transform& xf,
    int32_t) const
{
    const b2Vec2 p1 = b2MulT(xf.q, input.p1 - xf.p);
    const b2Vec2 p2 = b2MulT(xf.q, input.p2 - xf.p);
    const b2Vec2 d = p2 - p1;

    float lower = 0.0f;
    float upper = input.maxFraction;
    int32_t index = -1;
    for (int32_t i = 0; i < m_count; ++i)
    {
        const float numerator = b2Dot(m_normals[i], m_vertices[i] - p1);
        const float denominator = b2Dot(m_normals[i], d);
        if (denominator == 0.0f)
        {
            if (numerator < 0.0f)
                return false;
        }
        else if (denominator < 0.0f && numerator < lower * denominator)
        {
            lower = numerator / denominator;
            index = i;
        }
        else if (denominator > 0.0f && numerator < upper * denominator)
        {
            upper = numerator / denominator;
        }

        if (upper < lower)
            return false;
    }

    if (index >= 0)
    {
        output->fraction = lower;
        output->normal = b2Mul(xf.q, m_normals[index]);
        return true;
    }
    return false;
}

void b2PolygonShape::ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32_t) const
{
    b2Vec2 lower = b2Mul(xf, m_vertices[0]);
    b2Vec2 upper = lower;
    for (int32_t i = 1; i < m_count; ++i)
    {
        const b2Vec2 v = b2Mul(xf, m_vertices[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const b2Vec2 r(m_radius, m_radius);
    aabb->lowerBound = lower - r;
    aabb->upperBound = upper + r;
}

// Sums the triangles fanned from the mean of the vertices (closer to the shape than the origin,
// which keeps the float error small), then moves the inertia to the local origin.
void b2PolygonShape::ComputeMass(b2MassData* massData, float density) const
{
    b2Vec2 s(0.0f, 0.0f);
    for (int32_t i = 0; i < m_count; ++i)
        s += m_vertices[i];
    s *= 1.0f / static_cast<float>(m_count);

    b2Vec2 center(0.0f, 0.0f);
    float area = 0.0f;
    float I = 0.0f;
    constexpr float k_inv3 = 1.0f / 3.0f;
    for (int32_t i = 0; i < m_count; ++i)
    {
        const b2Vec2 e1 = m_vertices[i] - s;
        const b2Vec2 e2 = i + 1 < m_count ? m_vertices[i + 1] - s : m_vertices[0] - s;
        const float D = b2Cross(e1, e2);
        const float triangleArea = 0.5f * D;
        area += triangleArea;
        center += triangleArea * k_inv3 * (e1 + e2);

        const float intx2 = e1.x * e1.x + e2.x * e1.x + e2.x * e2.x;
        const float inty2 = e1.y * e1.y + e2.y * e1.y + e2.y * e2.y;
        I += (0.25f * k_inv3 * D) * (intx2 + inty2);
    }

    massData->mass = density * area;
    center *= 1.0f / area;
    massData->center = center + s;
    massData->I = density * I + massData->mass * (b2Dot(massData->center, massData->center) - b2Dot(center, center));
    massData->area = area;
}
