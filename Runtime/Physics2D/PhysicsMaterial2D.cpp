/*
 * Gives a material its defaults, friction 0.4 and bounciness 0, and holds both values between 0
 * and 100000. A bounciness of 1.5 therefore stays as it is, while a friction of -1 becomes 0.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_OBJECT_CLASS(PhysicsMaterial2D)
RADIR_IMPLEMENT_RUN_TRANSFER(PhysicsMaterial2D)

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

PhysicsMaterial2D::~PhysicsMaterial2D() = default;

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    friction = 0.4f;
    bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    friction = ClampPhysics2D(friction, 0.0f, 100000.0f);
    bounciness = ClampPhysics2D(bounciness, 0.0f, 100000.0f);
}
