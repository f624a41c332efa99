#pragma once

#include "Runtime/Physics2D/Solver/Common/b2Math.h"

#include <cstdint>

class b2Shape;
class b2CircleShape;
class b2EdgeShape;
class b2PolygonShape;

constexpr uint8_t b2NullFeature = 0xFF;

// The features that meet at a contact point; they match points across updates for warm starting.
struct b2ContactFeature
{
    enum Type : uint8_t
    {
        e_vertex = 0,
        e_face = 1
    };

    uint8_t indexA;
    uint8_t indexB;
    uint8_t typeA;
    uint8_t typeB;
};

union b2ContactID
{
    b2ContactFeature cf;
    uint32_t key;
};
static_assert(sizeof(b2ContactID) == 4, "the contact id is read as one 32-bit key");

struct b2ManifoldPoint
{
    b2Vec2 localPoint;
    float normalImpulse;
    float tangentImpulse;
    b2ContactID id;
};

// Contact points in local coordinates. Circles: localPoint is A's centre and each point's local
// point B's centre. Face A: localNormal and localPoint describe A's reference face in A's frame,
// the points lie in B's frame. Face B: the other way round.
struct b2Manifold
{
    enum Type : int32_t
    {
        e_circles = 0,
        e_faceA = 1,
        e_faceB = 2
    };

    b2ManifoldPoint points[b2MaxManifoldPoints];
    b2Vec2 localNormal;
    b2Vec2 localPoint;
    Type type;
    int32_t pointCount;
};

// A manifold in world coordinates; the normal points from A to B.
struct b2WorldManifold
{
    void Initialize(const b2Manifold* manifold, const b2Transform& xfA, float radiusA, const b2Transform& xfB, float radiusB);

    b2Vec2 normal;
    b2Vec2 points[b2MaxManifoldPoints];
    float separations[b2MaxManifoldPoints];
};

struct b2ClipVertex
{
    b2Vec2 v;
    b2ContactID id;
};

// A ray from p1 towards p2, cut at maxFraction of the way.
struct b2RayCastInput
{
    b2Vec2 p1, p2;
    float maxFraction;
};

struct b2RayCastOutput
{
    b2Vec2 normal;
    float fraction;
};

struct b2AABB
{
    b2Vec2 lowerBound;
    b2Vec2 upperBound;

    b2Vec2 GetCenter() const { return 0.5f * (lowerBound + upperBound); }
    b2Vec2 GetExtents() const { return 0.5f * (upperBound - lowerBound); }
    float GetPerimeter() const
    {
        return 2.0f * ((upperBound.x - lowerBound.x) + (upperBound.y - lowerBound.y));
    }

    void Combine(const b2AABB& aabb)
    {
        lowerBound = b2Min(lowerBound, aabb.lowerBound);
        upperBound = b2Max(upperBound, aabb.upperBound);
    }
    void Combine(const b2AABB& a, const b2AABB& b)
    {
        lowerBound = b2Min(a.lowerBound, b.lowerBound);
        upperBound = b2Max(a.upperBound, b.upperBound);
    }

    // Touching bounds count as contained.
    bool Contains(const b2AABB& aabb) const
    {
        return lowerBound.x <= aabb.lowerBound.x && lowerBound.y <= aabb.lowerBound.y &&
            aabb.upperBound.x <= upperBound.x && aabb.upperBound.y <= upperBound.y;
    }
};

// Touching boxes overlap. Written without early exits: tree traversals call it with results
// that branch predictors cannot guess.
inline bool b2TestOverlap(const b2AABB& a, const b2AABB& b)
{
    const bool separatedX = (b.lowerBound.x - a.upperBound.x > 0.0f) | (a.lowerBound.x - b.upperBound.x > 0.0f);
    const bool separatedY = (b.lowerBound.y - a.upperBound.y > 0.0f) | (a.lowerBound.y - b.upperBound.y > 0.0f);
    return !(separatedX | separatedY);
}

void b2CollideCircles(b2Manifold* manifold, const b2CircleShape* circleA, const b2Transform& xfA,
    const b2CircleShape* circleB, const b2Transform& xfB);
void b2CollidePolygonAndCircle(b2Manifold* manifold, const b2PolygonShape* polygonA, const b2Transform& xfA,
    const b2CircleShape* circleB, const b2Transform& xfB);
void b2CollidePolygons(b2Manifold* manifold, const b2PolygonShape* polygonA, const b2Transform& xfA,
    const b2PolygonShape* polygonB, const b2Transform& xfB);
void b2CollideEdgeAndCircle(b2Manifold* manifold, const b2EdgeShape* edgeA, const b2Transform& xfA,
    const b2CircleShape* circleB, const b2Transform& xfB);
void b2CollideEdgeAndPolygon(b2Manifold* manifold, const b2EdgeShape* edgeA, const b2Transform& xfA,
    const b2PolygonShape* polygonB, const b2Transform& xfB);

// Keeps the part of the segment vIn on the negative side of the plane (normal, offset).
int32_t b2ClipSegmentToLine(b2ClipVertex vOut[2], const b2ClipVertex vIn[2], const b2Vec2& normal, float offset,
    int32_t vertexIndexA);

// The two shape children overlap (closer than ten times epsilon).
bool b2TestOverlap(const b2Shape* shapeA, int32_t indexA, const b2Shape* shapeB, int32_t indexB,
    const b2Transform& xfA, const b2Transform& xfB);
