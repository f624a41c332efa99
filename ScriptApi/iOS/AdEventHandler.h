#pragma once

#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine::iOS
{
// A parameterless listener of an ad event: a native function called with its target. One managed
// delegate type per event, told apart by the tag.
template<int Event> struct AdEventHandler : managed::Object
{
    using Function = void (*)(managed::Object* target);
    void* function;
    managed::Object* target;

    void Invoke() { reinterpret_cast<Function>(function)(target); }
};
} // namespace RadirEngine::iOS
