#pragma once

#include <cstdint>

class ParticleSystem;

// The frame's particle update: the update hook prepares every playing system on the main thread
// and schedules one job per system (systems with an enabled collision module in a group of their
// own that is waited for at once); the completion hook, every script entry point and the core's
// sync before rendering finish them.
//
// Threads: main thread; the jobs run ParticleSystem::UpdateJob on the workers.

// The particle update hook (after Update, the animation step and networking, before LateUpdate).
void StartParticleUpdateJobs();
// The particle completion hook (after the audio update): syncs, then retires the systems that
// stopped and whose last particle died.
void CompleteParticleUpdate();
// Waits for the scheduled updates and finishes them in list order; the body of
// IParticleSystem::SyncJobs.
void SyncParticleJobs();
// Shares the quality level's world-collision ray budget ("particleRaycastBudget") among the listed
// systems; the second form takes the budget as given.
void AssignCollisionRayBudgets();
void AssignCollisionRayBudgets(int64_t raycastBudget);

// The device fence the particle renderer leaves; waited for before particles are simulated
// again and at every sync.
void SetPendingDeviceFence(uint32_t fence);
void WaitForPendingDeviceFence();

// The module interface (IParticleSystem) published from engine initialisation to clean-up.
void CreateParticlesModule();
void DestroyParticlesModule();
