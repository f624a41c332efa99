#pragma once

// Registers the particle system's internal calls of the script API with the bridge (once).
void AddParticleSystemBindingCalls();
