#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Color.h"

#include <cstdint>

namespace RadirEngine
{
// A colour gradient whose keys only the native side keeps.
struct Gradient : managed::Object
{
    void* m_Ptr;

    // The parameterless constructor makes the native value; the finalizer frees it.
    void Construct();
    void Finalize();
    Color Evaluate(float time);

    static void INTERNAL_CALL_Evaluate(Gradient* self, float time, Color* value);
};
RADIR_MANAGED_TYPE(Gradient);
} // namespace RadirEngine
