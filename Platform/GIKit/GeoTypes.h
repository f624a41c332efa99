#pragma once

#include <cstddef>
#include <cstdint>

namespace Geo
{
// The kit's 128-bit object id; the engine's 128-bit hashes map onto it byte for byte.
struct GeoGuid
{
    uint64_t A = 0;
    uint64_t B = 0;

    friend bool operator==(const GeoGuid& a, const GeoGuid& b) { return a.A == b.A && a.B == b.B; }
    friend bool operator<(const GeoGuid& a, const GeoGuid& b) { return a.A != b.A ? a.A < b.A : a.B < b.B; }
};
static_assert(sizeof(GeoGuid) == 16);

// Objects the kit hands out or takes over end through Release, which frees them through the
// allocator that made them.
class IGeoReleasable
{
public:
    virtual void Release() = 0;

protected:
    virtual ~IGeoReleasable() = default;
};

class NonCopyable
{
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

// The kit reads its blocks through this stream. Readers skip data by moving the position and
// decide success by IsOk after reading.
class IGeoStream
{
public:
    virtual ~IGeoStream() = default;
    virtual size_t Write(const void* source, size_t elementSize, size_t count) = 0;
    virtual size_t Read(void* destination, size_t elementSize, size_t count) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    virtual bool IsSwapped() const = 0;
    virtual bool IsOk() const = 0;
};
} // namespace Geo
