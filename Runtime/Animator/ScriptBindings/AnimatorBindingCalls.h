#pragma once

// The 17 internal calls of "RadirEngine.Animator" and "RadirEngine.Animation", added once to the
// program's list of internal calls (RegisterAnimation calls it).
void AddAnimationBindingCalls();
