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

// System.Collections.ArrayList and System.Collections.Hashtable.
struct ArrayList : Object
{
};
struct Hashtable : Object
{
};

// System.DateTime: a count of 100-nanosecond ticks with the kind in its top two bits.
struct DateTime
{
    uint64_t dateData;
};

// System.Delegate and System.MulticastDelegate, the bases of delegate types.
struct Delegate : Object
{
};
struct MulticastDelegate : Delegate
{
};

RADIR_MANAGED_TYPE(IEnumerator);
RADIR_MANAGED_TYPE(IDisposable);
RADIR_MANAGED_TYPE(IList);
RADIR_MANAGED_TYPE(IDictionary);
RADIR_MANAGED_TYPE(ArrayList);
RADIR_MANAGED_TYPE(Hashtable);
RADIR_MANAGED_TYPE(DateTime);
RADIR_MANAGED_TYPE(Delegate);
RADIR_MANAGED_TYPE(MulticastDelegate);

} // namespace managed
