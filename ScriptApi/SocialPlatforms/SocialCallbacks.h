#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine::SocialPlatforms
{
// The completion callbacks scripts hand to the game service: a native function called with its
// target and the result.
struct SocialBoolCallback : managed::Object
{
    using Function = void (*)(managed::Object* target, bool success);
    void* function;
    managed::Object* target;

    static SocialBoolCallback* New(Function call, managed::Object* callTarget);
    void Invoke(bool success) { reinterpret_cast<Function>(function)(target, success); }
};
RADIR_MANAGED_TYPE(SocialBoolCallback);

// Called with an array of profiles, achievements, descriptions or scores.
struct SocialArrayCallback : managed::Object
{
    using Function = void (*)(managed::Object* target, managed::Array* results);
    void* function;
    managed::Object* target;

    static SocialArrayCallback* New(Function call, managed::Object* callTarget);
    void Invoke(managed::Array* results) { reinterpret_cast<Function>(function)(target, results); }
};
RADIR_MANAGED_TYPE(SocialArrayCallback);
} // namespace RadirEngine::SocialPlatforms
