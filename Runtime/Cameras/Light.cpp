/*
 * Supplies Light's class boilerplate and a constructor that only forwards to Behaviour.
 */
#include "Runtime/Cameras/Light.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_OBJECT_CLASS(Light)

Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

Light::~Light() = default;
