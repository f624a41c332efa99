#pragma once

#include "Platform/PhysicsKit/PxController.h"

// Whether two character controllers collide: their owners' layers by the manager's layer matrix,
// then the layers and ignore lists of their first shapes' query filter data. A controller's user
// data is its owning component.
class ControllerFilterCallback final : public physx::PxControllerFilterCallback
{
public:
    bool filter(const physx::PxController& a, const physx::PxController& b) override { return Filter(a, b); }
    static bool Filter(const physx::PxController& a, const physx::PxController& b);
};
