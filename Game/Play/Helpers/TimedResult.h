#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace Game
{
// Two references and the unscaled time at which they were stored, so that a cached answer can be
// reused while it is young enough.
struct TimedResult : managed::Object
{
    float createdAt;
    managed::Object* first;
    managed::Object* second;

    static TimedResult* New(managed::Object* firstValue, managed::Object* secondValue);
    void Construct(managed::Object* firstValue, managed::Object* secondValue);

    managed::Object* get_First() { return first; }
    void set_First(managed::Object* value) { first = value; }
    managed::Object* get_Second() { return second; }
    void set_Second(managed::Object* value) { second = value; }
    // Unscaled seconds since it was made.
    float get_Age();
};
RADIR_MANAGED_TYPE(TimedResult);
} // namespace Game
