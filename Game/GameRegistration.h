#pragma once

// Adds the game's script image "Game.dll" to the runtime's registry; once per process, before the
// runtime starts or its metadata is written (a second call does nothing).
void RegisterGame();
