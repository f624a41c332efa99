#pragma once

// What a program calls to have animation: once, before the engine starts and before
// RegisterAudio (animation is the first of the built-in modules). The animation classes join the
// engine's class list, and the playable internal calls the program's list.
void RegisterAnimation();
