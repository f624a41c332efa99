#pragma once

// What a program calls to have the immediate-mode GUI: once, before the engine starts. The module
// is created with the engine and destroyed at clean-up; its internal calls join the script
// bridge's.
void RegisterIMGUI();
