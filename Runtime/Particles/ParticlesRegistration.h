#pragma once

// What a program calls to have particle systems: once, before the engine starts, after
// RegisterAudio (particles follow audio in the built-in module order). The particle classes join
// the engine's class list.
void RegisterParticles();
