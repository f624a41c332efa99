#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <type_traits>
#include <utility>

namespace managed
{

// A new zeroed object of the class, no constructor run (the class's static constructor runs
// first, its exception dropped). Null for abstract classes, interfaces, generic definitions and
// when the heap is exhausted. For a value type, the boxed form.
Object* NewObject(Class* klass);

// Runs the object's parameterless constructor: its class's own, else (as the implicit constructor
// would) the nearest base's. A managed exception, or System.MissingMethodException when there is
// none, comes back through the out argument (cleared first).
void RunDefaultConstructor(Object* object, Exception** exception);

// True when the object is not null and its class is, derives from or implements the class. The
// object's own class, what most casts meet, is answered without a call.
inline bool IsInstanceOf(const Object* object, const Class* klass)
{
    return object != nullptr && (object->klass == klass || object->klass->IsSubclassOf(klass, true));
}

// Script code's `new T()`: a constructed object; raises what the constructor raises, and
// System.OutOfMemoryException when the heap is exhausted.
template<class T> T* New()
{
    Class* klass = ClassOf<T>();
    Object* object = NewObject(klass);
    if (object == nullptr)
        RaiseOutOfMemory();
    if (const Method* constructor = klass->GetDefaultConstructor())
        constructor->InvokeRaising(object, nullptr);
    return static_cast<T*>(object);
}

// Script code's `new T(arguments)`: made by that constructor alone. Not New<T>() followed by the
// constructor: an engine object's constructors each make its native object, and the first one
// made would stay in the scene bound to the same wrapper, unbinding it when destroyed.
template<class T, class Self, class... Parameters, class... Arguments>
T* New(void (Self::*constructor)(Parameters...), Arguments&&... arguments)
{
    static_assert(std::is_base_of_v<Self, T>);
    T* object = static_cast<T*>(NewObject(ClassOf<T>()));
    if (object == nullptr)
        RaiseOutOfMemory();
    (object->*constructor)(std::forward<Arguments>(arguments)...);
    return object;
}

} // namespace managed
