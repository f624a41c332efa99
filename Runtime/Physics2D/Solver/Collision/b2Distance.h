#pragma once

#include "Runtime/Physics2D/Solver/Common/b2Math.h"

#include <cstdint>

class b2Shape;

// A convex point cloud with a radius, as the distance routine sees a shape child.
struct b2DistanceProxy
{
    b2DistanceProxy() : m_vertices(nullptr), m_count(0), m_radius(0.0f) {}

    // Refers to the shape's vertices (or to the buffer for an edge or chain child): the shape
    // must outlive the proxy.
    void Set(const b2Shape* shape, int32_t index);

    // The vertex with the largest dot product with d; the first of equals wins.
    int32_t GetSupport(const b2Vec2& d) const
    {
        int32_t bestIndex = 0;
        float bestValue = b2Dot(m_vertices[0], d);
        for (int32_t i = 1; i < m_count; ++i)
        {
            const float value = b2Dot(m_vertices[i], d);
            if (value > bestValue)
            {
                bestIndex = i;
                bestValue = value;
            }
        }
        return bestIndex;
    }

    const b2Vec2& GetVertex(int32_t index) const { return m_vertices[index]; }
    int32_t GetVertexCount() const { return m_count; }

    b2Vec2 m_buffer[2];
    const b2Vec2* m_vertices;
    int32_t m_count;
    float m_radius;
};

// The simplex of the last call, to warm-start the next call on the same pair. Set count to 0
// for the first call.
struct b2SimplexCache
{
    float metric;
    uint16_t count;
    uint8_t indexA[3];
    uint8_t indexB[3];
};

struct b2DistanceInput
{
    b2DistanceProxy proxyA;
    b2DistanceProxy proxyB;
    b2Transform transformA;
    b2Transform transformB;
    bool useRadii;
};

struct b2DistanceOutput
{
    b2Vec2 pointA;
    b2Vec2 pointB;
    float distance;
    int32_t iterations;
};

constexpr int32_t b2MaxDistanceIterations = 20;

// Closest points of two convex proxies (GJK).
void b2Distance(b2DistanceOutput* output, b2SimplexCache* cache, const b2DistanceInput* input);
