#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2Collision.h"
#include "Runtime/Physics2D/Solver/Collision/b2Shape.h"

class b2BlockAllocator;
class b2Body;
class b2BroadPhase;
class b2Fixture;

// Collision filtering: a pair collides when each one's category is in the other's mask, unless
// both share a non-zero group, which then decides alone (positive: always, negative: never).
struct b2Filter
{
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

struct b2FixtureDef
{
    const b2Shape* shape = nullptr;
    void* userData = nullptr;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool isSensor = false;
    b2Filter filter;
};

// One broad-phase proxy per shape child.
struct b2FixtureProxy
{
    b2AABB aabb;
    b2Fixture* fixture;
    int32_t childIndex;
    int32_t proxyId;
};

// Attaches a shape to a body with its material and filtering. The world creates and destroys
// fixtures through their body; the fixture owns its clone of the definition's shape.
class b2Fixture
{
public:
    b2Fixture();

    b2Shape::Type GetType() const { return m_shape->GetType(); }
    b2Shape* GetShape() const { return m_shape; }
    b2Body* GetBody() const { return m_body; }
    b2Fixture* GetNext() const { return m_next; }
    bool IsSensor() const { return m_isSensor; }
    const b2Filter& GetFilterData() const { return m_filter; }
    void* GetUserData() const { return m_userData; }
    const b2AABB& GetAABB(int32_t childIndex) const { return m_proxies[childIndex].aabb; }

    // Makes the contacts of this fixture pass the filters again at the next update and lets new
    // pairs form.
    void Refilter();

    void Create(b2BlockAllocator* allocator, b2Body* body, const b2FixtureDef* def);
    void Destroy(b2BlockAllocator* allocator);
    void CreateProxies(b2BroadPhase* broadPhase, const b2Transform& xf);
    void DestroyProxies(b2BroadPhase* broadPhase);
    // Moves the proxies to the box swept from transform1 to transform2.
    void Synchronize(b2BroadPhase* broadPhase, const b2Transform& transform1, const b2Transform& transform2);

    float m_density;
    b2Fixture* m_next;
    b2Body* m_body;
    b2Shape* m_shape;
    float m_friction;
    float m_restitution;
    b2FixtureProxy* m_proxies;
    int32_t m_proxyCount;
    b2Filter m_filter;
    bool m_isSensor;
    void* m_userData;
};
