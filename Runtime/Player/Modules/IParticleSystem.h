#pragma once

// What the core asks of the particle module once it has published itself (GetIParticleSystem):
// finish the frame's particle update jobs, so that particles are safe to read on the main thread.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;

    virtual void SyncJobs() = 0;
};
