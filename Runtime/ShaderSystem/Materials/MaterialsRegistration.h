#pragma once

// Hands the shader asset and the shader name registry to the program's class registrations
// (the engine's class list cannot name libraries above the player). Call before start-up.
void RegisterMaterials();
