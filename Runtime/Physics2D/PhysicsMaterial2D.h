/*
 * Declares the 2D material as a named, serialised object whose two values are public fields.
 */
#pragma once

#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// Friction and bounciness that colliders give their fixtures when they build them.
//
// Threads: main thread only.
class PhysicsMaterial2D : public NamedObject
{
    RADIR_OBJECT_CLASS(PhysicsMaterial2D, NamedObject, 62)

public:
    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsMaterial2D() override;

    void Reset() override;
    void CheckConsistency() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // These initial values repeat the ones Reset assigns, so a default has to be changed in both
    // places.
    float friction = 0.4f;
    float bounciness = 0.0f;
};

template<class TransferFunction> void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The strings name the stored fields, so renaming one affects material data that is already
    // saved.
    transfer.Transfer(friction, "friction", 0x800);
    transfer.Transfer(bounciness, "bounciness", 0x800);
}
