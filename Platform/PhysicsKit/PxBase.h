#pragma once

namespace physx
{
// The kit objects the engine may hold without knowing their kind and release alike.
class PxBase
{
public:
    virtual void release() = 0;

protected:
    virtual ~PxBase() = default;
};
} // namespace physx
