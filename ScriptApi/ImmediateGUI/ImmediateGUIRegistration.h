#pragma once

// Adds the immediate-mode GUI's script classes to "RadirEngine.dll" and lets GUIStyle fields and
// skin assets serialize. A program calls it beside RegisterScriptApi, before the engine script
// image is registered; idempotent, main thread.
void RegisterImmediateGUI();
