#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace managed
{
struct DictionaryEntry;
struct HashtableEnumerator;

// System.Collections.Hashtable: keys and values as objects. Keys are equal when they are the same
// object, strings of the same text or boxed values of the same class and bytes. The tables the
// scripts and the engine exchange are small, so entries sit in insertion order and are found by
// a linear search; enumeration follows that order.
struct Hashtable : Object
{
    ArrayOf<Object*>* keys;
    ArrayOf<Object*>* values;
    int32_t count;
    int32_t version;

    static Hashtable* New();

    void Construct();
    int32_t get_Count() const { return count; }
    // Raises System.ArgumentNullException for a null key and System.ArgumentException for a key
    // already present.
    void Add(Object* key, Object* value);
    // Null for a missing key.
    Object* get_Item(Object* key);
    // Adds or replaces.
    void set_Item(Object* key, Object* value);
    bool ContainsKey(Object* key);
    void Remove(Object* key);
    void Clear();
    HashtableEnumerator* GetEnumerator();

    int32_t IndexOf(Object* key) const;
};

// Walks a Hashtable in its order; a change to the table during the walk raises
// System.InvalidOperationException on the next step.
struct HashtableEnumerator : Object
{
    Hashtable* table;
    int32_t index;
    int32_t version;

    bool MoveNext();
    // The boxed DictionaryEntry.
    Object* get_Current();
    void Reset();
    Object* get_Key();
    Object* get_Value();
    DictionaryEntry get_Entry();
};

RADIR_MANAGED_TYPE(Hashtable);
RADIR_MANAGED_TYPE(HashtableEnumerator);

} // namespace managed
