/*
 * Picks which emitter matrix converts vectors between a module's space and the system's.
 */
#include "Runtime/Particles/Modules/ParticleModuleSpace.h"

ParticleModuleSpace GetSpaceTransformPair(
    bool systemInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal)
{
    ParticleModuleSpace space;
    space.applies = systemInWorld != moduleInWorld;
    if (!space.applies)
    {
        space.toSystem.SetIdentity();
        space.toModule.SetIdentity();
        return space;
    }
    // The two matrices are opposite directions of one conversion, so they swap together.
    space.toSystem = systemInWorld ? localToWorld : worldToLocal;
    space.toModule = systemInWorld ? worldToLocal : localToWorld;
    return space;
}
