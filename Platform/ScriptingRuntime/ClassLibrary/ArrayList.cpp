/*
 * Keeps object pointers in a managed array that can be longer than the list, with size marking the
 * used part. Add, set_Item and Clear raise version, and an enumerator compares its own copy of
 * that number on each MoveNext to notice a change. The registrations at the end give the members
 * their managed names and interfaces.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/ArrayList.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <cstring>

namespace managed
{
ArrayList* ArrayList::New()
{
    return managed::New<ArrayList>();
}

void ArrayList::Construct()
{
    items = ArrayOf<Object*>::New(0);
    size = 0;
    version = 0;
}

Object* ArrayList::get_Item(int32_t index) const
{
    if (index < 0 || index >= size)
        RaiseArgumentOutOfRange("index");
    return items->Data()[index];
}

void ArrayList::set_Item(int32_t index, Object* value)
{
    if (index < 0 || index >= size)
        RaiseArgumentOutOfRange("index");
    items->Data()[index] = value;
    ++version;
}

// A full array doubles, starting from 4. The fifth Add finds size 4 equal to length 4, moves to an
// array of 8, stores at index 4 and returns 4.
int32_t ArrayList::Add(Object* value)
{
    if (items == nullptr || uint32_t(size) == items->GetLength())
    {
        // The doubling is done in 64 bits because twice a large uint32_t length would wrap.
        const int64_t capacity = items == nullptr || items->GetLength() == 0 ? 4 : int64_t(items->GetLength()) * 2;
        ArrayOf<Object*>* grown = ArrayOf<Object*>::New(capacity);
        if (size > 0)
            std::memcpy(static_cast<void*>(grown->Data()), items->Data(), sizeof(Object*) * size_t(size));
        items = grown;
    }
    items->Data()[size] = value;
    ++version;
    return size++;
}

void ArrayList::Clear()
{
    // Emptied slots are nulled so the array, which is kept for reuse, no longer refers to the
    // removed objects.
    if (size > 0)
        std::memset(static_cast<void*>(items->Data()), 0, sizeof(Object*) * size_t(size));
    size = 0;
    ++version;
}

ArrayListEnumerator* ArrayList::GetEnumerator()
{
    auto* enumerator = static_cast<ArrayListEnumerator*>(NewObject(ClassOf<ArrayListEnumerator>()));
    if (enumerator == nullptr)
        RaiseOutOfMemory();
    enumerator->list = this;
    // The walk starts before the first element, so MoveNext must succeed once before get_Current.
    enumerator->index = -1;
    enumerator->version = version;
    return enumerator;
}

bool ArrayListEnumerator::MoveNext()
{
    if (version != list->version)
        RaiseInvalidOperation("Collection was modified; enumeration operation may not execute.");
    if (index + 1 >= list->size)
    {
        // Parking at size makes get_Current raise after the end and keeps further MoveNext calls
        // returning false.
        index = list->size;
        return false;
    }
    ++index;
    return true;
}

Object* ArrayListEnumerator::get_Current()
{
    if (index < 0 || index >= list->size)
        RaiseInvalidOperation("Enumeration has either not started or has already finished.");
    return list->items->Data()[index];
}

void ArrayListEnumerator::Reset()
{
    index = -1;
    // Taking the list's present version lets a walk restart after the list was changed.
    version = list->version;
}

RADIR_MANAGED_CLASS(ArrayList, Object, "System.Collections", "ArrayList")
{
    builder.AddInterface<IList>().Serializable();
    builder.AddField("_items", &ArrayList::items).Private();
    builder.AddField("_size", &ArrayList::size).Private();
    builder.AddField("_version", &ArrayList::version).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Count).Virtual();
    RADIR_METHOD(get_Item).Virtual();
    RADIR_METHOD(set_Item).Virtual();
    RADIR_METHOD(Add).Virtual();
    RADIR_METHOD(Clear).Virtual();
    RADIR_METHOD(GetEnumerator).Virtual();
}

RADIR_MANAGED_CLASS(ArrayListEnumerator, Object, "System.Collections", "ArrayListEnumeratorSimple")
{
    builder.Sealed().AddInterface<IEnumerator>();
    RADIR_FIELD(list).Private();
    RADIR_FIELD(index).Private();
    RADIR_FIELD(version).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

} // namespace managed
