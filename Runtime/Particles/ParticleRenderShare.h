#pragma once

class ColorBySpeedModule;
class ColorModule;
class InitialModule;
class ParticleStore;
class RotationBySpeedModule;
class RotationModule;
class SizeBySpeedModule;
class SizeModule;
class UVModule;

// What a render job keeps of a particle system while it reads its particles: the live store and
// the eight modules render-time evaluation reads. The store's reference count covers all nine;
// whoever releases the last reference (the system's destructor or the last render job) destroys
// them, so a system destroyed mid-render leaves them to the job.
struct ParticleRenderShare
{
    ParticleStore* store = nullptr;
    InitialModule* initialModule = nullptr;
    SizeModule* sizeModule = nullptr;
    RotationModule* rotationModule = nullptr;
    ColorModule* colorModule = nullptr;
    UVModule* uvModule = nullptr;
    SizeBySpeedModule* sizeBySpeedModule = nullptr;
    RotationBySpeedModule* rotationBySpeedModule = nullptr;
    ColorBySpeedModule* colorBySpeedModule = nullptr;
};

// A further reference for a render job; any thread.
void RetainParticleRenderShare(const ParticleRenderShare& share);
// Drops one reference; the last one frees the eight modules and the store. Any thread.
void ReleaseParticleRenderShare(const ParticleRenderShare& share);
