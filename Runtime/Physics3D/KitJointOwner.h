#pragma once

namespace physx
{
class PxJoint;
}

// What a joint component gives the break delivery: the kit joint whose user data it is.
class KitJointOwner
{
public:
    virtual ~KitJointOwner() = default;
    virtual physx::PxJoint* GetKitJoint() const = 0;
};
