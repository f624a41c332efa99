/*
 * Records which proxies need their pairs searched again and collects the pairs found. Creating,
 * touching or effectively moving a proxy appends its id to the move buffer; UpdatePairs then
 * queries the tree for each id, and the tree calls back into QueryCallback, which reads the
 * current id from m_queryProxyId.
 */
#include "Runtime/Physics2D/Solver/Collision/b2BroadPhase.h"

#include <cstring>

namespace
{
constexpr int32_t kBroadPhaseInitialCapacity = 16;

// Doubles the capacity, 16 to 32 for instance, and copies bytewise, so T must be trivially
// copyable.
template<typename T>
T* GrowBroadPhaseBuffer(T* buffer, int32_t count, int32_t* capacity)
{
    *capacity *= 2;
    T* grown = static_cast<T*>(b2Alloc(*capacity * static_cast<int32_t>(sizeof(T))));
    std::memcpy(grown, buffer, count * sizeof(T));
    b2Free(buffer);
    return grown;
}
} // namespace

b2BroadPhase::b2BroadPhase()
{
    m_proxyCount = 0;

    m_pairCapacity = kBroadPhaseInitialCapacity;
    m_pairCount = 0;
    m_pairBuffer = static_cast<b2Pair*>(b2Alloc(m_pairCapacity * static_cast<int32_t>(sizeof(b2Pair))));

    m_moveCapacity = kBroadPhaseInitialCapacity;
    m_moveCount = 0;
    m_moveBuffer = static_cast<int32_t*>(b2Alloc(m_moveCapacity * static_cast<int32_t>(sizeof(int32_t))));

    m_queryProxyId = e_nullProxy;
}

b2BroadPhase::~b2BroadPhase()
{
    b2Free(m_moveBuffer);
    b2Free(m_pairBuffer);
}

int32_t b2BroadPhase::CreateProxy(const b2AABB& aabb, void* userData)
{
    const int32_t proxyId = m_tree.CreateProxy(aabb, userData);
    ++m_proxyCount;
    BufferMove(proxyId);
    return proxyId;
}

void b2BroadPhase::DestroyProxy(int32_t proxyId)
{
    // A proxy destroyed after it moved leaves a hole, not a stale id, in the move buffer.
    for (int32_t i = 0; i < m_moveCount; ++i)
    {
        // The scan goes on after a match, because touching a proxy can queue its id more than
        // once.
        if (m_moveBuffer[i] == proxyId)
            m_moveBuffer[i] = e_nullProxy;
    }
    --m_proxyCount;
    m_tree.DestroyProxy(proxyId);
}

void b2BroadPhase::MoveProxy(int32_t proxyId, const b2AABB& aabb, const b2Vec2& displacement)
{
    if (m_tree.MoveProxy(proxyId, aabb, displacement))
        BufferMove(proxyId);
}

void b2BroadPhase::TouchProxy(int32_t proxyId)
{
    BufferMove(proxyId);
}

void b2BroadPhase::BufferMove(int32_t proxyId)
{
    if (m_moveCount == m_moveCapacity)
        m_moveBuffer = GrowBroadPhaseBuffer(m_moveBuffer, m_moveCount, &m_moveCapacity);
    m_moveBuffer[m_moveCount++] = proxyId;
}

bool b2BroadPhase::QueryCallback(int32_t proxyId)
{
    // A proxy's own box overlaps itself, so the tree reports it too.
    if (proxyId == m_queryProxyId)
        return true;

    if (m_pairCount == m_pairCapacity)
        m_pairBuffer = GrowBroadPhaseBuffer(m_pairBuffer, m_pairCount, &m_pairCapacity);

    // Ordering the ids makes 7 meeting 3 and 3 meeting 7 both (3, 7), which lets UpdatePairs drop
    // the duplicate after sorting.
    m_pairBuffer[m_pairCount].proxyIdA = b2Min(proxyId, m_queryProxyId);
    m_pairBuffer[m_pairCount].proxyIdB = b2Max(proxyId, m_queryProxyId);
    ++m_pairCount;
    return true;
}
