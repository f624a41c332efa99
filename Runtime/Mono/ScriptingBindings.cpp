/*
 * Reads and writes a managed List<T> straight through its memory, without calling a managed
 * method. FillScriptingListOfItsType checks the element size through GetScriptingListView and then
 * leaves the copy to FillScriptingList. The native struct must therefore match the order and sizes
 * of the managed fields exactly.
 */
#include "Platform/ScriptingRuntime/Array.h"
#include "Runtime/Mono/ScriptingBindings.h"

#include <cstring>

namespace
{
// The generic list's fields after the header: the items array, the size and the version.
struct ManagedListFields
{
    ScriptingArrayPtr items;
    int32_t size;
    int32_t version;
};

// Skips the 16-byte object header. Null is not checked, so callers test the list first.
ManagedListFields& ListFieldsOf(ScriptingObjectPtr list)
{
    return *reinterpret_cast<ManagedListFields*>(reinterpret_cast<char*>(list) + 16);
}
} // namespace

void FillScriptingList(
    ScriptingObjectPtr list, ScriptingClassPtr elementClass, int elementSize, const void* elements, uint32_t count)
{
    if (list == nullptr)
        RaiseArgumentException("%s", "The results list cannot be null");
    ManagedListFields& fields = ListFieldsOf(list);
    if (ScriptingArrayGetLength(fields.items) < count)
        fields.items = ScriptingArrayNew(elementClass, elementSize, count);
    // Empty results may come with a null `elements`, which memcpy must not receive even for zero
    // bytes.
    if (count > 0)
        std::memcpy(ScriptingArrayElementPtr(fields.items, 0, size_t(elementSize)), elements,
            size_t(count) * size_t(elementSize));
    fields.size = int32_t(count);
    // Open enumerators compare this number, so a managed foreach over the list throws instead of
    // continuing over replaced items.
    ++fields.version;
}

ScriptingListView GetScriptingListView(ScriptingObjectPtr list)
{
    ScriptingListView view;
    if (list == nullptr)
        return view;
    const ManagedListFields& fields = ListFieldsOf(list);
    view.items = fields.items;
    if (fields.items == nullptr)
        return view;
    view.elementSize = ScriptingArrayClassGetElementSize(ScriptingObjectGetClass(fields.items));
    // A negative size is refused before the cast. On refusal view.size stays 0, although items and
    // elementSize are already set.
    if (fields.size > 0 && uint32_t(fields.size) <= ScriptingArrayGetLength(fields.items))
        view.size = uint32_t(fields.size);
    return view;
}

void FillScriptingListOfItsType(ScriptingObjectPtr list, int elementSize, const void* elements, uint32_t count)
{
    if (list == nullptr)
        RaiseArgumentException("%s", "The results list cannot be null");
    // Copying into elements of another size would write past the new items array.
    if (GetScriptingListView(list).elementSize != elementSize)
        RaiseArgumentException("%s", "The list holds elements of another type");
    FillScriptingList(list, ScriptingArrayGetElementClass(ListFieldsOf(list).items), elementSize, elements, count);
}
