#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

// The non-generic collection types of the core library that the engine tests classes against:
// enumeration (coroutines are enumerators), disposal, and the list and dictionary shapes. Only the
// members the engine calls are registered.
namespace managed
{
// System.Collections.IEnumerator.
struct IEnumerator : Object
{
    bool MoveNext();
    Object* get_Current();
    void Reset();
};

// System.IDisposable.
struct IDisposable : Object
{
    void Dispose();
};

// System.Collections.IList and System.Collections.IDictionary.
struct IList : Object
{
};
struct IDictionary : Object
{
};

// System.Collections.DictionaryEntry: one key and value pair of a dictionary.
struct DictionaryEntry
{
    Object* key;
    Object* value;
};

// System.Collections.IDictionaryEnumerator: an enumerator that also answers the current key and
// value.
struct IDictionaryEnumerator : Object
{
    Object* get_Key();
    Object* get_Value();
    DictionaryEntry get_Entry();
};

RADIR_MANAGED_TYPE(IEnumerator);
RADIR_MANAGED_TYPE(IDisposable);
RADIR_MANAGED_TYPE(IList);
RADIR_MANAGED_TYPE(IDictionary);
RADIR_MANAGED_TYPE(DictionaryEntry);
RADIR_MANAGED_TYPE(IDictionaryEnumerator);

} // namespace managed

#include "Platform/ScriptingRuntime/ClassLibrary/ArrayList.h"
#include "Platform/ScriptingRuntime/ClassLibrary/DateTime.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Hashtable.h"
