/*
 * Creates one-dimensional managed arrays on the collected heap, refusing a length whose byte size
 * could not be represented.
 */
#include "Platform/ScriptingRuntime/Array.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Registry.h"

#include <limits>

namespace managed
{
Class* Array::GetElementClass() const
{
    return klass->GetElementClass();
}

Array* Array::New(Class* elementClass, uintptr_t length)
{
    Class* arrayClass = Registry::GetArrayClass(elementClass, 1);
    if (arrayClass == nullptr || elementClass->GetKind() == TypeKind::Void)
        return nullptr;
    size_t elementSize = static_cast<size_t>(elementClass->GetValueSize());
    // Dividing the limit by the element size tests the product without letting it wrap; the zero
    // check guards that division. Lengths stay within int32_t.
    if (length > static_cast<uintptr_t>(std::numeric_limits<int32_t>::max())
        || (elementSize != 0 && length > (std::numeric_limits<size_t>::max() - kElementsOffset) / elementSize))
        return nullptr;
    // Only value elements without references make the block pointer-free; reference elements never
    // do.
    bool pointerFree = elementClass->IsValueType() && !elementClass->HasReferences();
    auto* array
        = static_cast<Array*>(Heap::AllocateSized(arrayClass, kElementsOffset + length * elementSize, pointerFree));
    if (array != nullptr)
        array->length = length;
    return array;
}

} // namespace managed
