#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Exception.h"

namespace RadirEngine
{
// Thrown to leave the running GUI pass at once; the pass's end recognises it (directly or as the
// inner exception of another) as a requested exit, not an error.
struct GUIAbortException : managed::Exception
{
    void Construct();
};
RADIR_MANAGED_TYPE(GUIAbortException);
} // namespace RadirEngine
