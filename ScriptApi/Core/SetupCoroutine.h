#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
// The engine's reflective call of a script method by name, for a method that takes an argument
// of a type the engine cannot convert itself.
struct SetupCoroutine : managed::Object
{
    // Binding flags of the lookup: invoke method, public, non-public, instance.
    static constexpr int32_t kInvokeMemberFlags = 308;

    // Calls the target's instance method `name` with no arguments for a null value, else with the
    // value; every exception of the call passes to the caller.
    static managed::Object* InvokeMember(managed::Object* target, managed::String* name, managed::Object* value);
};
RADIR_MANAGED_TYPE(SetupCoroutine);
} // namespace RadirEngine
