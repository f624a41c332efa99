#pragma once

#include "Platform/PhysicsKit/PxSimulationEvents.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/Physics3D/KitJointOwner.h"

// The tests' joint: a kit joint whose user data it is. It hears the physics messages as a test
// collider does, so a game object without a collider can take part in a message test.
class TestJoint : public Radir::Component, public KitJointOwner
{
    RADIR_OBJECT_CLASS(TestJoint, Radir::Component, 322)

public:
    TestJoint(MemoryLabel label, ObjectCreationMode mode)
        : Component(label, mode)
    {
        m_Joint.userData = this;
    }
    ~TestJoint() override;

    static void RegisterTestClass();

    physx::PxJoint* GetKitJoint() const override { return &m_Joint; }
    uint32_t GetMessageInterest() override { return interest; }

    uint32_t interest = 0;

private:
    mutable physx::PxJoint m_Joint;
};
