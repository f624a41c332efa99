#pragma once

// Registers the internal calls that answer from the host: the frame's touches, the screen's size
// and density and the system language; before the scripting runtime starts.
void RegisterHostQueryInternalCalls();
