#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"

namespace managed
{
// The core class library image, "mscorlib.dll". Only what the engine and the runtime itself need
// is here; it grows with the scripts.
constexpr const char* kCorlibName = "mscorlib.dll";
const ImageDefinition& CorlibDefinition();

// System.ValueType and System.Enum: the bases of value types and enums.
struct ValueTypeBase : Object
{
};
struct EnumBase : ValueTypeBase
{
};
// System.Attribute: the base of custom attribute classes.
struct Attribute : Object
{
};

RADIR_MANAGED_TYPE(ValueTypeBase);
RADIR_MANAGED_TYPE(EnumBase);
RADIR_MANAGED_TYPE(Attribute);

} // namespace managed
