#pragma once

class MonoManager;

// The scripting runtime on the script library's engine image, as the player starts it: the
// particle module's internal calls registered, the metadata written to a temporary folder and the
// engine's script classes loaded. Returns the script manager (null when the runtime did not start);
// ShutdownParticleScripting destroys it and stops the runtime.
MonoManager* StartParticleScripting();
void ShutdownParticleScripting(MonoManager* scripts);
