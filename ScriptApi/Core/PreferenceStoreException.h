#pragma once

#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
// Raised by the preference setters when the platform's store refuses a value.
struct PreferenceStoreException : managed::Exception
{
    void Construct(managed::String* text) { message = text; }
};
RADIR_MANAGED_TYPE(PreferenceStoreException);
} // namespace RadirEngine
