#pragma once

// The 21 internal calls of "RadirEngine.Experimental.Director.Playable", added once to the
// program's list of internal calls (RegisterAnimation calls it).
void AddPlayableBindingCalls();
