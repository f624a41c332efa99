#pragma once

#include "Runtime/ObjectModel/Component.h"

// The particle system component as the script API's tests need it: a component of that name, so
// that the script class ParticleSystem wraps it and GetComponent finds it. The simulation itself
// is not part of this test program.
namespace ScriptApiTests::stand_in
{
class ParticleSystem : public Radir::Component
{
    RADIR_OBJECT_CLASS(ParticleSystem, Radir::Component, 198)

public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode)
    {
    }
};
} // namespace ScriptApiTests::stand_in
