#pragma once

#include "Runtime/Physics2D/Solver/Collision/b2DynamicTree.h"

#include <algorithm>

struct b2Pair
{
    int32_t proxyIdA;
    int32_t proxyIdB;
};

// Keeps a fat box per proxy and turns the overlaps of the proxies that moved since the last
// update into a sorted list of candidate pairs, each reported once.
class b2BroadPhase
{
public:
    enum
    {
        e_nullProxy = -1
    };

    b2BroadPhase();
    ~b2BroadPhase();

    b2BroadPhase(const b2BroadPhase&) = delete;
    b2BroadPhase& operator=(const b2BroadPhase&) = delete;

    int32_t CreateProxy(const b2AABB& aabb, void* userData);
    void DestroyProxy(int32_t proxyId);
    void MoveProxy(int32_t proxyId, const b2AABB& aabb, const b2Vec2& displacement);
    // Makes the proxy search its pairs again at the next update.
    void TouchProxy(int32_t proxyId);

    const b2AABB& GetFatAABB(int32_t proxyId) const { return m_tree.GetFatAABB(proxyId); }
    void* GetUserData(int32_t proxyId) const { return m_tree.GetUserData(proxyId); }
    bool TestOverlap(int32_t proxyIdA, int32_t proxyIdB) const
    {
        return b2TestOverlap(m_tree.GetFatAABB(proxyIdA), m_tree.GetFatAABB(proxyIdB));
    }
    int32_t GetProxyCount() const { return m_proxyCount; }
    int32_t GetMoveCount() const { return m_moveCount; }
    const b2DynamicTree& GetTree() const { return m_tree; }

    // callback->AddPair(userDataA, userDataB) for every new candidate pair, the smaller id first.
    template<typename T>
    void UpdatePairs(T* callback);

    template<typename T>
    void Query(T* callback, const b2AABB& aabb) const { m_tree.Query(callback, aabb); }
    template<typename T>
    void RayCast(T* callback, const b2RayCastInput& input) const { m_tree.RayCast(callback, input); }

    // Collects the pairs of the query proxy; called by the tree.
    bool QueryCallback(int32_t proxyId);

private:
    void BufferMove(int32_t proxyId);

    b2DynamicTree m_tree;
    int32_t m_proxyCount;

    int32_t* m_moveBuffer;
    int32_t m_moveCapacity;
    int32_t m_moveCount;

    b2Pair* m_pairBuffer;
    int32_t m_pairCapacity;
    int32_t m_pairCount;

    int32_t m_queryProxyId;
};

template<typename T>
void b2BroadPhase::UpdatePairs(T* callback)
{
    m_pairCount = 0;
    for (int32_t i = 0; i < m_moveCount; ++i)
    {
        m_queryProxyId = m_moveBuffer[i];
        if (m_queryProxyId == e_nullProxy)
            continue;
        const b2AABB& fatAABB = m_tree.GetFatAABB(m_queryProxyId);
        m_tree.Query(this, fatAABB);
    }
    m_moveCount = 0;

    std::sort(m_pairBuffer, m_pairBuffer + m_pairCount, [](const b2Pair& a, const b2Pair& b) {
        return a.proxyIdA < b.proxyIdA || (a.proxyIdA == b.proxyIdA && a.proxyIdB < b.proxyIdB);
    });

    // Two moved proxies that overlap each other give the same pair twice.
    int32_t i = 0;
    while (i < m_pairCount)
    {
        const b2Pair* primary = m_pairBuffer + i;
        callback->AddPair(m_tree.GetUserData(primary->proxyIdA), m_tree.GetUserData(primary->proxyIdB));
        ++i;
        while (i < m_pairCount && m_pairBuffer[i].proxyIdA == primary->proxyIdA &&
            m_pairBuffer[i].proxyIdB == primary->proxyIdB)
            ++i;
    }
}
