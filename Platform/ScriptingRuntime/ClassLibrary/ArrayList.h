#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace managed
{
struct ArrayListEnumerator;

// System.Collections.ArrayList: a growing list of objects.
struct ArrayList : Object
{
    ArrayOf<Object*>* items;
    int32_t size;
    int32_t version;

    static ArrayList* New();

    void Construct();
    int32_t get_Count() const { return size; }
    // Raises System.ArgumentOutOfRangeException outside [0, Count).
    Object* get_Item(int32_t index) const;
    void set_Item(int32_t index, Object* value);
    // The new element's index.
    int32_t Add(Object* value);
    void Clear();
    ArrayListEnumerator* GetEnumerator();
};

// Walks an ArrayList; a change to the list during the walk raises
// System.InvalidOperationException on the next step.
struct ArrayListEnumerator : Object
{
    ArrayList* list;
    int32_t index;
    int32_t version;

    bool MoveNext();
    Object* get_Current();
    void Reset();
};

RADIR_MANAGED_TYPE(ArrayList);
RADIR_MANAGED_TYPE(ArrayListEnumerator);

} // namespace managed
