#pragma once

// Adds the 24 internal calls of the 2D physics script classes to the engine's list; before the
// scripting runtime starts. Idempotent.
void AddPhysics2DBindingCalls();
