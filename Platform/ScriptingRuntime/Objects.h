#pragma once

namespace managed
{
class Class;
struct Object;
struct Exception;

// A new zeroed object of the class, no constructor run (the class's static constructor runs
// first, its exception dropped). Null for abstract classes, interfaces, generic definitions and
// when the heap is exhausted. For a value type, the boxed form.
Object* NewObject(Class* klass);

// Runs the object's parameterless constructor: its class's own, else (as the implicit constructor
// would) the nearest base's. A managed exception, or System.MissingMethodException when there is
// none, comes back through the out argument (cleared first).
void RunDefaultConstructor(Object* object, Exception** exception);

// True when the object is not null and its class is, derives from or implements the class.
bool IsInstanceOf(const Object* object, const Class* klass);

} // namespace managed
