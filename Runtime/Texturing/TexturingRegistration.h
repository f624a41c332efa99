#pragma once

// Hands the texture classes and the quality-level hooks to the program's registration lists
// (the engine's class list cannot name libraries above the player). Call before start-up.
void RegisterTexturing();
