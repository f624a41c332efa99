#pragma once

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/Physics3D/Collider.h"

#include <cstdint>
#include <string>
#include <vector>

struct ContactPairRecord;

// A physics message as a test collider or joint heard it.
struct HeardMessage
{
    std::string receiver; // the game object's name
    std::string message;
    const Collider* collider = nullptr; // a trigger message's argument
    bool flipped = false; // a collision message's side
    int pointCount = 0;
    float force = 0.0f; // "OnJointBreak"
};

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
    static void RegisterTestClass();
    static void RegisterTestMessages();
    // Every physics message heard since the last clear, in order.
    static std::vector<HeardMessage>& Heard();
    // Called on each collision message, with the record while it is valid.
    static void (*onCollision)(const ContactPairRecord& record);

    void CreateShape(Rigidbody* excluded) override;
    void WillLoseActor() override
    {
        ++lostActor;
        Collider::WillLoseActor();
    }
    uint32_t GetMessageInterest() override { return interest; }
    bool FirstQuery() const override { return firstAnswer; }
    bool SecondQuery() const override { return secondAnswer; }

    uint32_t interest = 0;
    int created = 0;
    int lostActor = 0;
    uint32_t shapeFlags = 0;
    bool firstAnswer = false;
    bool secondAnswer = false;
    physx::PxGeometryHolder geometry = physx::PxGeometryHolder::sphere(0.5f);
    std::vector<Vector3f> heardVelocities;
};
