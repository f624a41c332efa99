#include "Runtime/Player/Geometry/WeldVertices.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <bit>
#include <cstdio>
#include <memory>

namespace
{
inline uint32_t WeldBucket(const Vector3f& p, uint32_t mask)
{
    // Odd factors and the cleared top bit make -0 and 0 hash alike.
    uint32_t h = std::bit_cast<uint32_t>(p.x) + 11u * std::bit_cast<uint32_t>(p.y) - 17u * std::bit_cast<uint32_t>(p.z);
    h &= 0x7FFFFFFFu;
    return (h ^ (h >> 12) ^ (h >> 22)) & mask;
}

bool CheckWeldInput(const dynamic_array<Vector3f>& positions, const dynamic_array<uint16_t>& indices)
{
    char message[160];
    if (positions.size() > 65536)
    {
        snprintf(message, sizeof(message), "WeldVertices: %zu vertices cannot be remapped with 16-bit indices",
            positions.size());
        RADIR_LOG_ERROR(message);
        return false;
    }
    for (uint16_t index : indices)
        if (index >= positions.size())
        {
            snprintf(message, sizeof(message), "WeldVertices: index %u is not below the vertex count %zu", index,
                positions.size());
            RADIR_LOG_ERROR(message);
            return false;
        }
    return true;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    if (!CheckWeldInput(positions, indices))
        return false;
    const uint32_t n = static_cast<uint32_t>(positions.size());
    // The next power of two of n, smeared in 32 bits; 0 and 1 give one bucket.
    uint32_t buckets = n - 1;
    buckets |= buckets >> 1;
    buckets |= buckets >> 2;
    buckets |= buckets >> 4;
    buckets |= buckets >> 8;
    buckets |= buckets >> 16;
    buckets += 1;
    if (n == 0)
        buckets = 1;
    const uint32_t mask = buckets - 1;

    // One allocation: the bucket heads, then one chain link per kept vertex.
    std::unique_ptr<int32_t[]> table(new int32_t[buckets + n]);
    int32_t* heads = table.get();
    int32_t* links = table.get() + buckets;
    for (uint32_t b = 0; b < buckets; ++b)
        heads[b] = -1;
    if (remap.capacity() < n)
        remap.reserve(n);
    remap.resize_uninitialized(n);

    Vector3f* p = positions.data();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector3f v = p[i];
        const uint32_t bucket = WeldBucket(v, mask);
        int32_t match = -1;
        for (int32_t e = heads[bucket]; e != -1; e = links[e])
            if (p[e].x == v.x && p[e].y == v.y && p[e].z == v.z)
            {
                match = e;
                break;
            }
        if (match >= 0)
        {
            remap[i] = static_cast<uint16_t>(match);
            continue;
        }
        // Kept vertices move down in place (kept <= i); the newest heads its bucket's chain.
        p[kept] = v;
        remap[i] = static_cast<uint16_t>(kept);
        links[kept] = heads[bucket];
        heads[bucket] = static_cast<int32_t>(kept);
        ++kept;
    }
    if (kept == n)
        return false;
    positions.resize_initialized(kept); // shrinks only: nothing is initialised
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
