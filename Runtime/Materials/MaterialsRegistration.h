#pragma once

// Hands the shader, material and shader-registry classes to the program's class registrations
// (the engine's class list cannot name libraries above the player), and installs the shaders'
// pending changes in the player loop and their start with the graphics. Call before start-up.
void RegisterMaterials();
