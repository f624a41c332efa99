/*
 * Shares a particle store and its eight modules between the system and render jobs through one
 * counter held in the store. A retain must be made while another reference is still held, as the
 * counter itself is freed with the store.
 */
#include "Runtime/Particles/ParticleRenderShare.h"

#include "Runtime/Particles/Modules/ColorBySpeedModule.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/ParticleStore.h"

void RetainParticleRenderShare(const ParticleRenderShare& share)
{
    share.store->referenceCount.fetch_add(1, std::memory_order_seq_cst);
}

void ReleaseParticleRenderShare(const ParticleRenderShare& share)
{
    // fetch_sub returns the value before the subtraction, so 1 means that this call dropped the
    // last reference.
    if (share.store->referenceCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    delete share.colorModule;
    delete share.colorBySpeedModule;
    delete share.initialModule;
    delete share.rotationModule;
    delete share.rotationBySpeedModule;
    delete share.sizeModule;
    delete share.sizeBySpeedModule;
    delete share.uvModule;
    // The store goes last because it holds the counter.
    delete share.store;
}
