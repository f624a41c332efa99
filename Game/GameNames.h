#pragma once

// The game's script image; its classes are in the global namespace.
inline constexpr const char* kGameImageName = "Game.dll";
inline constexpr const char* kGameNamespace = "";
