#include "Runtime/CoreServices/Hashing/CollisionCache.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// floor(v) as int32, saturating: a position far outside the world (or NaN, taken as 0) still
// names a cell instead of overflowing the conversion.
int32_t FloorToCell(float v)
{
    if (std::isnan(v))
        return 0;
    const float floored = std::floor(v);
    if (floored <= float(INT_MIN))
        return INT_MIN;
    if (floored >= float(INT_MAX))
        return INT_MAX;
    return int32_t(floored);
}
} // namespace

CollisionCache::CollisionCache(size_t capacity)
    : m_EmptyKey(HashCell(INT_MAX, INT_MAX, INT_MAX))
    , m_DeletedKey(HashCell(0, 0, 0))
    , m_Capacity(capacity < 1 ? 1 : capacity)
{
    m_Map.set_empty_key(m_EmptyKey);
    m_Map.set_deleted_key(m_DeletedKey);
}

uint64_t CollisionCache::HashCell(int32_t x, int32_t y, int32_t z)
{
    uint8_t bytes[12];
    const int32_t cell[3] = {x, y, z};
    memcpy(bytes, cell, sizeof(bytes)); // the cache runs on little-endian targets only
    return MurmurHash64A(bytes, sizeof(bytes), kSeed);
}

int CollisionCache::DirectionIndex(const Vector3f& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ay <= ax && az <= ax)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t CollisionCache::ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    const uint64_t h = HashCell(FloorToCell(position.x / cellSize), FloorToCell(position.y / (4.0f * cellSize)),
        FloorToCell(position.z / cellSize));
    return h ^ uint64_t(DirectionIndex(direction));
}

uint64_t CollisionCache::StorageKey(uint64_t key) const
{
    // The map cannot hold its marker keys; flipping the top bit moves them to a key that no other
    // cell is expected to produce.
    return (key == m_EmptyKey || key == m_DeletedKey) ? key ^ 0x8000000000000000ull : key;
}

void CollisionCache::Insert(
    const Vector3f& position, const Vector3f& direction, const Vector4f& data, int a, int b, float cellSize)
{
    const uint64_t key = StorageKey(ComputeKey(position, direction, cellSize));
    if (m_Map.size() >= m_Capacity && m_Map.find(key) == m_Map.end())
        m_Map.clear_no_resize();
    m_Map[key] = Value {data, a, b};
}

bool CollisionCache::Find(
    const Vector3f& position, const Vector3f& direction, Vector4f& data, int& a, int& b, float cellSize) const
{
    auto found = m_Map.find(StorageKey(ComputeKey(position, direction, cellSize)));
    if (found == m_Map.end())
        return false;
    data = found->second.data;
    a = found->second.a;
    b = found->second.b;
    return true;
}
