#pragma once

// The internal calls of RadirEngine.MonoBehaviour: coroutines, delayed invokes and the GUI
// layout flag, over the engine's coroutine and delayed-call functions.
void RegisterMonoBehaviourBindingCalls();
