#pragma once

// Registers the natives of the script ad classes' destroy calls with the build's list; before
// the scripting runtime starts. Each releases the host object the script held; a null pointer
// does nothing.
void RegisterAdInternalCalls();
