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

// The method and a second word that is always 0.
struct ScriptingMethodRef
{
    ScriptingMethodPtr method;
    uintptr_t reserved;
};
static_assert(sizeof(ScriptingMethodRef) == 16);

// Arguments of a managed call: one pointer per argument (a value's address, or an object for
// reference types), or with the converting invoke the argument objects themselves.
struct ManagedCallArgs
{
    void** arguments;
    int count;
};
