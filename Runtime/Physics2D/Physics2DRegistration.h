#pragma once

// What a program calls to have 2D physics: once, before the engine starts. The 2D classes join
// the engine's class list and the module's manager its built-in modules, so the manager exists
// before the settings class creates the world.
void RegisterPhysics2D();
