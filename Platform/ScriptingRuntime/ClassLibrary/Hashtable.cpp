/*
 * Keeps key and value objects in two parallel arrays, where slot i of both makes one entry and the
 * first count slots are in use. Lookups go through IndexOf, which compares keys one after another,
 * so their cost grows with the table. Changes to the entries raise version; an enumerator copies
 * that number when made and MoveNext compares the two, which is how a walk notices a change.
 * Removing an entry closes the gap, so the rest keep their order.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Hashtable.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstring>

namespace managed
{
namespace
{
// The class must match before the bytes are looked at, so a boxed 32-bit 1 and a boxed 64-bit 1
// are different keys. Values are compared bit by bit: boxed 0.0 and -0.0 differ, though the
// numbers are equal. Objects of other reference classes match only themselves.
bool HashtableKeysEqual(Object* a, Object* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->klass != b->klass)
        return false;
    if (a->klass == ClassOf<String>())
        return static_cast<String*>(a)->View() == static_cast<String*>(b)->View();
    if (a->klass->IsValueType())
    {
        const size_t size = size_t(a->klass->GetValueSize());
        return std::memcmp(Unbox(a), Unbox(b), size) == 0;
    }
    return false;
}

// The capacity passed must be at least count, as that many slots are copied into the new array.
ArrayOf<Object*>* GrowHashtableColumn(ArrayOf<Object*>* column, int32_t count, int64_t capacity)
{
    ArrayOf<Object*>* grown = ArrayOf<Object*>::New(capacity);
    if (count > 0)
        std::memcpy(static_cast<void*>(grown->Data()), column->Data(), sizeof(Object*) * size_t(count));
    return grown;
}
} // namespace

Hashtable* Hashtable::New()
{
    return managed::New<Hashtable>();
}

void Hashtable::Construct()
{
    keys = ArrayOf<Object*>::New(0);
    values = ArrayOf<Object*>::New(0);
    count = 0;
    version = 0;
}

int32_t Hashtable::IndexOf(Object* key) const
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (HashtableKeysEqual(keys->Data()[i], key))
            return i;
    }
    return -1;
}

void Hashtable::Add(Object* key, Object* value)
{
    if (key == nullptr)
        RaiseArgumentNull("key");
    if (IndexOf(key) >= 0)
        RaiseArgument("Item has already been added.");
    // Both columns grow together, so the length of keys speaks for values as well. Capacity goes
    // 0, 4, 8, 16: the fifth entry finds count 4 equal to length 4 and moves to arrays of 8.
    if (uint32_t(count) == keys->GetLength())
    {
        const int64_t capacity = keys->GetLength() == 0 ? 4 : int64_t(keys->GetLength()) * 2;
        keys = GrowHashtableColumn(keys, count, capacity);
        values = GrowHashtableColumn(values, count, capacity);
    }
    keys->Data()[count] = key;
    values->Data()[count] = value;
    ++count;
    ++version;
}

Object* Hashtable::get_Item(Object* key)
{
    if (key == nullptr)
        RaiseArgumentNull("key");
    const int32_t index = IndexOf(key);
    return index >= 0 ? values->Data()[index] : nullptr;
}

void Hashtable::set_Item(Object* key, Object* value)
{
    if (key == nullptr)
        RaiseArgumentNull("key");
    const int32_t index = IndexOf(key);
    if (index < 0)
    {
        // Add raises version itself, hence the return before the increment below.
        Add(key, value);
        return;
    }
    values->Data()[index] = value;
    ++version;
}

bool Hashtable::ContainsKey(Object* key)
{
    if (key == nullptr)
        RaiseArgumentNull("key");
    return IndexOf(key) >= 0;
}

void Hashtable::Remove(Object* key)
{
    if (key == nullptr)
        RaiseArgumentNull("key");
    const int32_t index = IndexOf(key);
    // A missing key changes nothing, version included, so a walk in progress stays valid.
    if (index < 0)
        return;
    // With count 5 and index 1, tail is 3: slots 2 to 4 move down to 1 to 3. Slot 4 is then a
    // stale copy of the last entry and is nulled, so the arrays hold no reference beyond count.
    const size_t tail = size_t(count - index - 1);
    std::memmove(static_cast<void*>(keys->Data() + index), keys->Data() + index + 1, sizeof(Object*) * tail);
    std::memmove(static_cast<void*>(values->Data() + index), values->Data() + index + 1, sizeof(Object*) * tail);
    --count;
    keys->Data()[count] = nullptr;
    values->Data()[count] = nullptr;
    ++version;
}

void Hashtable::Clear()
{
    if (count > 0)
    {
        std::memset(static_cast<void*>(keys->Data()), 0, sizeof(Object*) * size_t(count));
        std::memset(static_cast<void*>(values->Data()), 0, sizeof(Object*) * size_t(count));
    }
    // The arrays keep their length, so refilling needs no growth until that length is reached
    // again.
    count = 0;
    ++version;
}

HashtableEnumerator* Hashtable::GetEnumerator()
{
    auto* enumerator = static_cast<HashtableEnumerator*>(NewObject(ClassOf<HashtableEnumerator>()));
    if (enumerator == nullptr)
        RaiseOutOfMemory();
    enumerator->table = this;
    enumerator->index = -1;
    enumerator->version = version;
    return enumerator;
}

bool HashtableEnumerator::MoveNext()
{
    if (version != table->version)
        RaiseInvalidOperation("Collection was modified; enumeration operation may not execute.");
    if (index + 1 >= table->count)
    {
        // Parked one past the last entry, where get_Entry refuses to read and further calls keep
        // returning false. With two entries index runs -1, 0, 1, 2.
        index = table->count;
        return false;
    }
    ++index;
    return true;
}

DictionaryEntry HashtableEnumerator::get_Entry()
{
    if (index < 0 || index >= table->count)
        RaiseInvalidOperation("Enumeration has either not started or has already finished.");
    return DictionaryEntry {table->keys->Data()[index], table->values->Data()[index]};
}

Object* HashtableEnumerator::get_Current()
{
    const DictionaryEntry entry = get_Entry();
    return Box(entry);
}

void HashtableEnumerator::Reset()
{
    index = -1;
    // Takes the table's present version, so a walk stopped by a change can start over.
    version = table->version;
}

Object* HashtableEnumerator::get_Key()
{
    return get_Entry().key;
}

Object* HashtableEnumerator::get_Value()
{
    return get_Entry().value;
}

RADIR_MANAGED_CLASS(Hashtable, Object, "System.Collections", "Hashtable")
{
    builder.AddInterface<IDictionary>().Serializable();
    builder.AddField("_keys", &Hashtable::keys).Private();
    builder.AddField("_values", &Hashtable::values).Private();
    builder.AddField("_count", &Hashtable::count).Private();
    builder.AddField("_version", &Hashtable::version).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Count).Virtual();
    RADIR_METHOD(Add).Virtual();
    RADIR_METHOD(get_Item).Virtual();
    RADIR_METHOD(set_Item).Virtual();
    RADIR_METHOD(ContainsKey).Virtual();
    RADIR_METHOD(Remove).Virtual();
    RADIR_METHOD(Clear).Virtual();
    RADIR_METHOD(GetEnumerator).Virtual();
}

RADIR_MANAGED_CLASS(HashtableEnumerator, Object, "System.Collections", "HashtableEnumerator")
{
    builder.Sealed().AddInterface<IDictionaryEnumerator>().AddInterface<IEnumerator>();
    RADIR_FIELD(table).Private();
    RADIR_FIELD(index).Private();
    RADIR_FIELD(version).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
    RADIR_METHOD(get_Key);
    RADIR_METHOD(get_Value);
    RADIR_METHOD(get_Entry);
}

} // namespace managed
