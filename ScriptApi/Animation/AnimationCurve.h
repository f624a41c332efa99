#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// A curve of keyframes; its one field is the native curve handle.
struct AnimationCurve : managed::Object
{
    void* m_Ptr;

    // The parameterless constructor makes the native value; the finalizer frees it.
    void Construct();
    void Finalize();
};
RADIR_MANAGED_TYPE(AnimationCurve);
} // namespace RadirEngine
