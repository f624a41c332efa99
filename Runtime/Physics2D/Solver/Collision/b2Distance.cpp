/*
 * Finds the closest points of two convex shapes by moving a simplex of support-point differences
 * towards the origin. b2DistanceProxy::Set reduces a shape to vertices and a radius; b2Distance
 * then seeds a simplex from the cache and alternates between reducing it (Solve2, Solve3) and
 * adding one support pair along the search direction. Only vertex indices, a count and a size
 * metric go back to the cache, so the next call recomputes positions from its own transforms.
 * Radii play no part in the iteration and are applied to the finished result.
 */
#include "Runtime/Physics2D/Solver/Collision/b2Distance.h"

#include "Runtime/Physics2D/Solver/Collision/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/Collision/b2PolygonShape.h"

void b2DistanceProxy::Set(const b2Shape* shape, int32_t index)
{
    switch (shape->GetType())
    {
    case b2Shape::e_circle:
    {
        const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
        m_vertices = &circle->m_p;
        m_count = 1;
        m_radius = circle->m_radius;
        break;
    }
    case b2Shape::e_polygon:
    {
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
        m_vertices = polygon->m_vertices;
        m_count = polygon->m_count;
        m_radius = polygon->m_radius;
        break;
    }
    case b2Shape::e_chain:
    {
        // A chain child is the segment from vertex index to the next one, wrapping to vertex 0
        // after the last: with m_count 4, index 3 gives the segment from 3 to 0.
        const b2ChainShape* chain = static_cast<const b2ChainShape*>(shape);
        m_buffer[0] = chain->m_vertices[index];
        m_buffer[1] = index + 1 < chain->m_count ? chain->m_vertices[index + 1] : chain->m_vertices[0];
        // m_vertices now points into this proxy, so a plain copy would still refer to the
        // original's buffer; call Set on the proxy that will be used.
        m_vertices = m_buffer;
        m_count = 2;
        m_radius = chain->m_radius;
        break;
    }
    case b2Shape::e_edge:
    {
        const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(shape);
        m_buffer[0] = edge->m_vertex1;
        m_buffer[1] = edge->m_vertex2;
        m_vertices = m_buffer;
        m_count = 2;
        m_radius = edge->m_radius;
        break;
    }
    default:
        // An unhandled type leaves no vertices. GetSupport and b2Distance read vertex 0 without
        // checking the count, so such a proxy must not reach them.
        m_vertices = nullptr;
        m_count = 0;
        m_radius = 0.0f;
        break;
    }
}

namespace
{
struct GjkSimplexVertex
{
    b2Vec2 wA; // support point on A
    b2Vec2 wB; // support point on B
    b2Vec2 w; // wB - wA
    float a; // barycentric weight of the closest point
    int32_t indexA;
    int32_t indexB;
};

// The simplex lives on the Minkowski difference B - A; the closest point to the origin is the
// closest pair of points of the two shapes.
struct GjkSimplex
{
    GjkSimplexVertex v[3];
    int32_t count;

    void ReadCache(const b2SimplexCache* cache, const b2DistanceProxy* proxyA, const b2Transform& transformA,
        const b2DistanceProxy* proxyB, const b2Transform& transformB)
    {
        // The cached indices are used unchecked, so a cache may only be reused with proxies that
        // have those vertices.
        count = cache->count;
        for (int32_t i = 0; i < count; ++i)
        {
            GjkSimplexVertex* vertex = v + i;
            vertex->indexA = cache->indexA[i];
            vertex->indexB = cache->indexB[i];
            vertex->wA = b2Mul(transformA, proxyA->GetVertex(vertex->indexA));
            vertex->wB = b2Mul(transformB, proxyB->GetVertex(vertex->indexB));
            vertex->w = vertex->wB - vertex->wA;
            vertex->a = 0.0f;
        }

        // A simplex whose size changed much since it was cached no longer describes the pair.
        if (count > 1)
        {
            const float metric1 = cache->metric;
            const float metric2 = GetMetric();
            // With a cached metric of 1, sizes from 0.5 to 2 are kept. The epsilon test drops
            // collapsed simplices, and also triangles wound clockwise, whose metric is negative.
            if (metric2 < 0.5f * metric1 || 2.0f * metric1 < metric2 || metric2 < b2Epsilon)
                count = 0;
        }

        // Reached with an empty cache as well as a rejected one. A lone vertex is its own closest
        // point, hence the weight of 1.
        if (count == 0)
        {
            GjkSimplexVertex* vertex = v;
            vertex->indexA = 0;
            vertex->indexB = 0;
            vertex->wA = b2Mul(transformA, proxyA->GetVertex(0));
            vertex->wB = b2Mul(transformB, proxyB->GetVertex(0));
            vertex->w = vertex->wB - vertex->wA;
            vertex->a = 1.0f;
            count = 1;
        }
    }

    void WriteCache(b2SimplexCache* cache) const
    {
        // Measures the simplex as reduced by the last solve. The indices below are narrowed to 8
        // bits, so they must not exceed 255.
        cache->metric = GetMetric();
        cache->count = static_cast<uint16_t>(count);
        for (int32_t i = 0; i < count; ++i)
        {
            cache->indexA[i] = static_cast<uint8_t>(v[i].indexA);
            cache->indexB[i] = static_cast<uint8_t>(v[i].indexB);
        }
    }

    b2Vec2 GetSearchDirection() const
    {
        if (count == 1)
            return -v[0].w;
        const b2Vec2 e12 = v[1].w - v[0].w;
        // The sign tells on which side of the edge the origin lies. For w (-1, 1) and (3, 1), e12
        // is (4, 0) and the cross product -4, so the direction is (0, -4), down towards the
        // origin.
        const float sign = b2Cross(e12, -v[0].w);
        // Towards the origin's side of the segment.
        return sign > 0.0f ? b2Cross(1.0f, e12) : b2Cross(e12, 1.0f);
    }

    void GetWitnessPoints(b2Vec2* pA, b2Vec2* pB) const
    {
        switch (count)
        {
        case 1:
            *pA = v[0].wA;
            *pB = v[0].wB;
            break;
        case 2:
            *pA = v[0].a * v[0].wA + v[1].a * v[1].wA;
            *pB = v[0].a * v[0].wB + v[1].a * v[1].wB;
            break;
        // With the origin inside the triangle both weighted sums agree up to rounding; copying one
        // makes the distance exactly 0.
        case 3:
            *pA = v[0].a * v[0].wA + v[1].a * v[1].wA + v[2].a * v[2].wA;
            *pB = *pA;
            break;
        default:
            pA->SetZero();
            pB->SetZero();
            break;
        }
    }

    // The length of a segment, or twice the signed area of a triangle. A point gives 0, so
    // ReadCache compares sizes only for larger simplices.
    float GetMetric() const
    {
        switch (count)
        {
        case 2:
            return b2Distance(v[0].w, v[1].w);
        case 3:
            return b2Cross(v[1].w - v[0].w, v[2].w - v[0].w);
        default:
            return 0.0f;
        }
    }

    // Closest point of the segment w1 w2 to the origin, in barycentric weights; drops the
    // vertex whose region does not hold it.
    void Solve2()
    {
        const b2Vec2 w1 = v[0].w;
        const b2Vec2 w2 = v[1].w;
        const b2Vec2 e12 = w2 - w1;

        // Projects the origin on the segment; the two products are weights still to be normalised.
        // For w1 (-1, 1) and w2 (3, 1), d12_2 is 4 and d12_1 is 12, giving weights 0.75 and 0.25
        // and the closest point (0, 1).
        const float d12_2 = -b2Dot(w1, e12);
        // Coinciding points give 0 and also end here, so the divisor further down is positive.
        if (d12_2 <= 0.0f)
        {
            v[0].a = 1.0f;
            count = 1;
            return;
        }
        const float d12_1 = b2Dot(w2, e12);
        if (d12_1 <= 0.0f)
        {
            // Set before the copy, so the weight moves to slot 0 with its vertex.
            v[1].a = 1.0f;
            count = 1;
            v[0] = v[1];
            return;
        }
        const float inverse = 1.0f / (d12_1 + d12_2);
        v[0].a = d12_1 * inverse;
        v[1].a = d12_2 * inverse;
        count = 2;
    }

    // The Voronoi region of the triangle w1 w2 w3 that holds the origin: a vertex, an edge or
    // the inside (then the shapes overlap).
    void Solve3()
    {
        const b2Vec2 w1 = v[0].w;
        const b2Vec2 w2 = v[1].w;
        const b2Vec2 w3 = v[2].w;

        // Each edge gets the same pair of unnormalised weights as in Solve2. A weight at or below
        // 0 puts the origin's projection at or beyond the opposite end of that edge.
        const b2Vec2 e12 = w2 - w1;
        const float d12_1 = b2Dot(w2, e12);
        const float d12_2 = -b2Dot(w1, e12);

        const b2Vec2 e13 = w3 - w1;
        const float d13_1 = b2Dot(w3, e13);
        const float d13_2 = -b2Dot(w1, e13);

        const b2Vec2 e23 = w3 - w2;
        const float d23_1 = b2Dot(w3, e23);
        const float d23_2 = -b2Dot(w2, e23);

        // Multiplying by n123 makes the signs below independent of the winding: a d123 term at or
        // below 0 puts the origin on or outside the edge facing that vertex.
        const float n123 = b2Cross(e12, e13);
        const float d123_1 = n123 * b2Cross(w2, w3);
        const float d123_2 = n123 * b2Cross(w3, w1);
        const float d123_3 = n123 * b2Cross(w1, w2);

        if (d12_2 <= 0.0f && d13_2 <= 0.0f)
        {
            v[0].a = 1.0f;
            count = 1;
            return;
        }
        if (d12_1 > 0.0f && d12_2 > 0.0f && d123_3 <= 0.0f)
        {
            const float inverse = 1.0f / (d12_1 + d12_2);
            v[0].a = d12_1 * inverse;
            v[1].a = d12_2 * inverse;
            count = 2;
            return;
        }
        if (d13_1 > 0.0f && d13_2 > 0.0f && d123_2 <= 0.0f)
        {
            const float inverse = 1.0f / (d13_1 + d13_2);
            v[0].a = d13_1 * inverse;
            v[2].a = d13_2 * inverse;
            count = 2;
            // Survivors are packed into the first slots, because the other methods read only v[0]
            // to v[count - 1].
            v[1] = v[2];
            return;
        }
        if (d12_1 <= 0.0f && d23_2 <= 0.0f)
        {
            v[1].a = 1.0f;
            count = 1;
            v[0] = v[1];
            return;
        }
        if (d13_1 <= 0.0f && d23_1 <= 0.0f)
        {
            v[2].a = 1.0f;
            count = 1;
            v[0] = v[2];
            return;
        }
        if (d23_1 > 0.0f && d23_2 > 0.0f && d123_1 <= 0.0f)
        {
            const float inverse = 1.0f / (d23_1 + d23_2);
            v[1].a = d23_1 * inverse;
            v[2].a = d23_2 * inverse;
            count = 2;
            v[0] = v[2];
            return;
        }
        // The divisor equals n123 squared. For (-1, -1), (3, -1) and (-1, 3), the terms are 16
        // times 8, 4 and 4, giving weights 0.5, 0.25 and 0.25.
        const float inverse = 1.0f / (d123_1 + d123_2 + d123_3);
        v[0].a = d123_1 * inverse;
        v[1].a = d123_2 * inverse;
        v[2].a = d123_3 * inverse;
        count = 3;
    }
};
} // namespace

void b2Distance(b2DistanceOutput* output, b2SimplexCache* cache, const b2DistanceInput* input)
{
    const b2DistanceProxy* proxyA = &input->proxyA;
    const b2DistanceProxy* proxyB = &input->proxyB;
    const b2Transform transformA = input->transformA;
    const b2Transform transformB = input->transformB;

    GjkSimplex simplex;
    simplex.ReadCache(cache, proxyA, transformA, proxyB, transformB);

    int32_t saveA[3];
    int32_t saveB[3];
    int32_t iteration = 0;
    while (iteration < b2MaxDistanceIterations)
    {
        const int32_t saveCount = simplex.count;
        // Saved before the solve, which may drop or reorder vertices.
        for (int32_t i = 0; i < saveCount; ++i)
        {
            saveA[i] = simplex.v[i].indexA;
            saveB[i] = simplex.v[i].indexB;
        }

        if (simplex.count == 2)
            simplex.Solve2();
        else if (simplex.count == 3)
            simplex.Solve3();

        // The origin is inside the triangle: the shapes overlap.
        if (simplex.count == 3)
            break;

        const b2Vec2 d = simplex.GetSearchDirection();
        // The origin is (nearly) on the simplex; a direction this short is not to be trusted.
        if (d.LengthSquared() < b2Epsilon * b2Epsilon)
            break;

        GjkSimplexVertex* vertex = simplex.v + simplex.count;
        // The furthest point of B - A along d takes B's support along d and A's along -d. b2MulT
        // turns the direction into each shape's local frame, where the vertices are stored.
        vertex->indexA = proxyA->GetSupport(b2MulT(transformA.q, -d));
        vertex->wA = b2Mul(transformA, proxyA->GetVertex(vertex->indexA));
        vertex->indexB = proxyB->GetSupport(b2MulT(transformB.q, d));
        vertex->wB = b2Mul(transformB, proxyB->GetVertex(vertex->indexB));
        vertex->w = vertex->wB - vertex->wA;

        ++iteration;

        // A support pair already in the simplex means no progress.
        bool duplicate = false;
        // Comparing with the simplex as it was before reduction also catches a vertex the solve
        // has just dropped, which could otherwise come back again and again.
        for (int32_t i = 0; i < saveCount; ++i)
        {
            if (vertex->indexA == saveA[i] && vertex->indexB == saveB[i])
            {
                duplicate = true;
                break;
            }
        }
        if (duplicate)
            break;

        // Until this increment the new vertex is not part of the simplex, so the breaks above keep
        // it out of the witness points and the cache.
        ++simplex.count;
    }

    simplex.GetWitnessPoints(&output->pointA, &output->pointB);
    output->distance = b2Distance(output->pointA, output->pointB);
    output->iterations = iteration;
    simplex.WriteCache(cache);

    if (input->useRadii)
    {
        const float rA = proxyA->m_radius;
        const float rB = proxyB->m_radius;
        // With cores 5 apart and radii 1 and 2, the distance becomes 2 and each point moves to its
        // own rounded surface. The epsilon test keeps Normalize away from a vanishing vector.
        if (output->distance > rA + rB && output->distance > b2Epsilon)
        {
            output->distance -= rA + rB;
            b2Vec2 normal = output->pointB - output->pointA;
            normal.Normalize();
            output->pointA += rA * normal;
            output->pointB -= rB * normal;
        }
        else
        {
            // The rounded shapes touch or overlap, so both points become the midpoint between the
            // core points.
            const b2Vec2 p = 0.5f * (output->pointA + output->pointB);
            output->pointA = p;
            output->pointB = p;
            output->distance = 0.0f;
        }
    }
}
