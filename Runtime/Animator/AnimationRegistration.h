#pragma once

// What a program calls to have animation: once, before the engine starts and before
// RegisterAudio (animation is the first of the built-in modules). The animation classes join the
// engine's class list, and the playable, Animator and Animation internal calls the program's list.
void RegisterAnimation();

// The module callbacks RegisterAnimation hands the engine: engine initialisation publishes the
// animation interface (before the class initialisers, so the renderers', lights' and behaviours'
// curve bindings can register with it), engine clean-up withdraws it.
void RegisterAnimationModule();
