#pragma once

#include "Platform/ScriptingRuntime/Class.h"

#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace managed
{
// The compiled-in registration of one class: what is known without running any code. The
// registry turns it into a Class on first use; `describe` then adds fields, methods and the rest.
// Descriptors are function-local statics made by the registration macros, one per C++ type.
struct ClassDescriptor
{
    const char* namespaze;
    const char* name;
    ClassCategory category;
    TypeKind kind;
    uint32_t typeFlags;
    uint32_t size; // sizeof of the C++ type (the whole object for reference types)
    uint32_t alignment; // alignof of the C++ type
    const ClassDescriptor& (*parent)(); // null only for System.Object and interfaces
    void (*describe)(Class* klass);
    const std::type_info* cppType;
    // Set for an instance of a generic class; a definition has its parameter count instead.
    const ClassDescriptor& (*genericDefinition)();
    int genericParameterCount;
    // The finished class, published by the registry once it is complete.
    mutable std::atomic<Class*> cached {nullptr};
};

// Tag that names a C++ type in overloads of ManagedDescriptorOf, found by argument-dependent
// lookup in the namespace of the type: `const ClassDescriptor& ManagedDescriptorOf(TypeTag<T>)`.
// A tag never converts to another tag, so a class without its own registration fails to compile
// instead of silently borrowing its base's.
template<class T> struct TypeTag
{
};

using DescriptorGetter = const ClassDescriptor& (*)();

} // namespace managed

// Declares, next to a struct or enum in its header (in the type's namespace), that the type is a
// managed type; its .cpp registers it with RADIR_MANAGED_CLASS and friends (ClassBuilder.h).
#define RADIR_MANAGED_TYPE(Type) const ::managed::ClassDescriptor& ManagedDescriptorOf(::managed::TypeTag<Type>)
