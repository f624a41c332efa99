#pragma once

#include <cmath>

// The kit's own small vector and rotation types; it depends on nothing of the engine.
namespace physx
{
struct PxVec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    PxVec3() = default;
    PxVec3(float ax, float ay, float az)
        : x(ax)
        , y(ay)
        , z(az)
    {
    }
    PxVec3 operator+(const PxVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    PxVec3 operator-(const PxVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    PxVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    PxVec3& operator+=(const PxVec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    bool operator==(const PxVec3& o) const { return x == o.x && y == o.y && z == o.z; }
    float dot(const PxVec3& o) const { return x * o.x + y * o.y + z * o.z; }
    PxVec3 cross(const PxVec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float magnitudeSquared() const { return dot(*this); }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
};

struct PxQuat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    PxQuat() = default;
    PxQuat(float ax, float ay, float az, float aw)
        : x(ax)
        , y(ay)
        , z(az)
        , w(aw)
    {
    }
    PxQuat operator*(const PxQuat& q) const
    {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    PxQuat getNormalized() const
    {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0.0f ? PxQuat(x / n, y / n, z / n, w / n) : PxQuat();
    }
    PxQuat getConjugate() const { return {-x, -y, -z, w}; }
    PxVec3 rotate(const PxVec3& v) const
    {
        const PxVec3 u(x, y, z);
        const PxVec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
};

struct PxTransform
{
    PxVec3 p;
    PxQuat q;
    PxTransform() = default;
    PxTransform(const PxVec3& position, const PxQuat& rotation)
        : p(position)
        , q(rotation)
    {
    }
};
} // namespace physx
