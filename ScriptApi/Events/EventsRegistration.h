#pragma once

namespace RadirEngine::Events
{
// The event classes' share of the engine's script image: the non-generic classes and the generic
// definitions (their instances are made where they are used).
void AddEventScriptClasses();
} // namespace RadirEngine::Events
