#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>

// The particle world-collision cache: results stored per spatial cell and travel direction.
// Key = MurmurHash64A of the cell (x, y, z as int32, little-endian, seed kSeed) XOR the direction
// index; a cell is s wide and deep and 4 s tall. Keys are already well mixed, so the map hashes
// them by identity.
class CollisionCache
{
public:
    static constexpr uint64_t kSeed = 0xdeadbeef186726feull;

    struct Value
    {
        Vector4f data;
        int32_t a;
        int32_t b;
    };

    // Entries one cache keeps at most (2 MB of buckets at most half full): a moving emitter
    // visits new cells for ever, so an uncapped cache grows for the life of its owner.
    static constexpr size_t kDefaultCapacity = 32768;

    explicit CollisionCache(size_t capacity = kDefaultCapacity);

    // Stores or overwrites. A new key at the capacity first evicts every entry (the buckets are
    // kept), so memory stays flat and the cells in use are queried again. Keys that equal one of the map's two marker
    // keys (the origin cell and the cell at the int32 limits, both in direction 0) are stored under a substitute key.
    void Insert(
        const Vector3f& position, const Vector3f& direction, const Vector4f& data, int a, int b, float cellSize);
    bool Find(
        const Vector3f& position, const Vector3f& direction, Vector4f& data, int& a, int& b, float cellSize) const;

    size_t GetSize() const { return m_Map.size(); }
    size_t GetBucketCount() const { return m_Map.bucket_count(); }
    size_t GetCapacity() const { return m_Capacity; }

    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    static int DirectionIndex(const Vector3f& direction);
    static uint64_t HashCell(int32_t x, int32_t y, int32_t z);

private:
    uint64_t StorageKey(uint64_t key) const;

    google::dense_hash_map<uint64_t, Value, std::hash<uint64_t>> m_Map;
    uint64_t m_EmptyKey;
    uint64_t m_DeletedKey;
    size_t m_Capacity;
};

static_assert(sizeof(std::pair<const uint64_t, CollisionCache::Value>) == 32, "32-byte buckets");
