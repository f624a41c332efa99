#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
// The field-less base of everything a coroutine can yield to wait on: the yield instructions,
// coroutines and asynchronous operations.
struct CoroutineWaitBase : managed::Object
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(CoroutineWaitBase);
} // namespace RadirEngine
