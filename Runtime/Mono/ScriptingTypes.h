#pragma once

#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

#include <cstdint>

namespace managed
{
class Class;
class Method;
class Field;
class Type;
class Image;
class Domain;
class ThreadRecord;
class LivenessWalk;
struct String;
struct Array;
struct Exception;
} // namespace managed

// Opaque handles of the scripting runtime; the engine never frees them.
using ScriptingClassPtr = managed::Class*;
using ScriptingMethodPtr = const managed::Method*;
using ScriptingFieldPtr = managed::Field*;
using ScriptingTypePtr = const managed::Type*;
using ScriptingImagePtr = managed::Image*;
using ScriptingDomainPtr = managed::Domain*;
using ScriptingThreadPtr = managed::ThreadRecord*;
using ScriptingStringPtr = managed::String*;
using ScriptingArrayPtr = managed::Array*;
using ScriptingExceptionPtr = managed::Exception*;
using ScriptingLivenessState = managed::LivenessWalk*;

// A method as the lookups hand it on: the runtime's method and a second word that every lookup
// leaves 0 and nobody reads.
struct ScriptingMethod
{
    ScriptingMethodPtr method;
    uintptr_t reserved;
};
static_assert(sizeof(ScriptingMethod) == 16);

struct ManagedCallArgs;
