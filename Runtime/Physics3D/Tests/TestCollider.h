#pragma once

#include "Runtime/Physics3D/Collider.h"

#include <cstdint>
#include <vector>

// The tests' own concrete collider: one shape on the Rigidbody of its game object, filter words
// as every collider fills them. It also hears "OnDidVelocityChange" and declares the message
// interest a test gives it.
class TestCollider : public Collider
{
    RADIR_OBJECT_CLASS(TestCollider, Collider, 325)

public:
    TestCollider(MemoryLabel label, ObjectCreationMode mode)
        : Collider(label, mode)
    {
    }
    ~TestCollider() override;

    static void RegisterTestClass();
    static void RegisterTestMessages();

    void CreateShape(Rigidbody* excluded) override;
    void WillLoseActor() override { ++lostActor; }
    uint32_t GetMessageInterest() override { return interest; }

    uint32_t interest = 0;
    int created = 0;
    int lostActor = 0;
    uint32_t shapeFlags = 0;
    std::vector<Vector3f> heardVelocities;
};
