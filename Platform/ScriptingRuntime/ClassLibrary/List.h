/*
 * A growable array of T for scripts, with the class description that makes each List<T> known to
 * the runtime. Items fill the first size slots of a managed array whose length is the capacity;
 * Add calls Grow when the two meet, and removal shifts later items down. Items are copied,
 * compared and cleared as raw memory, so T must be trivially copyable. ManagedDescriptorOf
 * supplies the descriptor, which names DescribeList as the step that registers fields and methods.
 */
#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstring>
#include <type_traits>

namespace managed
{
// System.Collections.Generic.List`1, the generic definition (never instantiated).
struct ListDefinition : Object
{
};
RADIR_MANAGED_TYPE(ListDefinition);

// An instance List<T>; items compare by identity (references) or by their bits (values). Its
// fields in declaration order are a constant, the item array and the
// count, as the engine's list-field serialization expects: the item array is the second field and
// the count the int32 right after it.
template<class T> struct List : Object
{
    ArrayOf<T>* items;
    int32_t size;
    // Raised by changes to the items; a change of capacity alone leaves it as it is.
    int32_t version;

    static constexpr int32_t kDefaultCapacity = 4;

    static List* New()
    {
        auto* list = static_cast<List*>(Heap::AllocateObject(ClassOf<List>()));
        if (list == nullptr)
            RaiseOutOfMemory();
        list->Construct();
        return list;
    }

    // Sets the array alone: size and version must already be zero from the allocation. The methods
    // that test items for null also cope with a list on which this has not run.
    void Construct() { items = ArrayOf<T>::New(0); }
    int32_t get_Count() const { return size; }
    int32_t get_Capacity() const { return items == nullptr ? 0 : int32_t(items->GetLength()); }
    // Below the count: the argument error, as growing past it never loses items.
    void set_Capacity(int32_t capacity)
    {
        // This turns down negative values as well, since size is never below 0.
        if (capacity < size)
            RaiseArgumentOutOfRange("value");
        if (capacity == get_Capacity())
            return;
        ArrayOf<T>* resized = ArrayOf<T>::New(capacity);
        if (size > 0)
            std::memcpy(static_cast<void*>(resized->Data()), items->Data(), sizeof(T) * static_cast<size_t>(size));
        items = resized;
    }
    T get_Item(int32_t index) const
    {
        if (index < 0 || index >= size)
            RaiseArgumentOutOfRange("index");
        return items->Data()[index];
    }
    void set_Item(int32_t index, T value)
    {
        if (index < 0 || index >= size)
            RaiseArgumentOutOfRange("index");
        items->Data()[index] = value;
        ++version;
    }
    void Add(T value)
    {
        if (items == nullptr || static_cast<uint32_t>(size) == items->GetLength())
            Grow();
        items->Data()[size++] = value;
        ++version;
    }
    // In a list of references, two string objects with the same text do not match. In a list of
    // floats, 0.0f does not match -0.0f, while a NaN matches one with the same bits.
    int32_t IndexOf(T value) const
    {
        for (int32_t i = 0; i < size; ++i)
        {
            if (std::memcmp(&items->Data()[i], &value, sizeof(T)) == 0)
                return i;
        }
        return -1;
    }
    bool Contains(T value) const { return IndexOf(value) >= 0; }
    void RemoveAt(int32_t index)
    {
        if (index < 0 || index >= size)
            RaiseArgumentOutOfRange("index");
        // Lowered first, so size is now the index of the last old item. With 5 items and index 1,
        // size becomes 4, three items move down and slot 4 is reset; for index 4 nothing moves.
        --size;
        if (index < size)
            std::memmove(static_cast<void*>(items->Data() + index), items->Data() + index + 1,
                sizeof(T) * static_cast<size_t>(size - index));
        items->Data()[size] = T {};
        ++version;
    }
    // Takes out the first match only; later equal items stay.
    bool Remove(T value)
    {
        const int32_t index = IndexOf(value);
        if (index >= 0)
            RemoveAt(index);
        return index >= 0;
    }
    void Clear()
    {
        if (items != nullptr && size > 0)
            std::memset(static_cast<void*>(items->Data()), 0, sizeof(T) * static_cast<size_t>(size));
        size = 0;
        ++version;
    }

private:
    void Grow()
    {
        // Doubling is done in 64 bits, so it cannot overflow int32. From an empty array the
        // capacities run 4, 8, 16.
        int64_t capacity
            = items == nullptr || items->GetLength() == 0 ? kDefaultCapacity : int64_t(items->GetLength()) * 2;
        ArrayOf<T>* grown = ArrayOf<T>::New(capacity);
        if (size > 0)
            std::memcpy(static_cast<void*>(grown->Data()), items->Data(), sizeof(T) * static_cast<size_t>(size));
        items = grown;
    }
};

template<class T> void DescribeList(ClassBuilder<List<T>>& builder)
{
    using Self = List<T>;
    builder.template GenericArguments<T>();
    builder.template AddLiteralField<int32_t>("_defaultCapacity").Private();
    // Registered in the order the comment on List describes; a new field belongs after these, not
    // between them.
    builder.AddField("_items", &Self::items).Private();
    builder.AddField("_size", &Self::size).Private();
    builder.AddField("_version", &Self::version).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::get_Count>("get_Count");
    builder.template AddMethod<&Self::get_Capacity>("get_Capacity");
    builder.template AddMethod<&Self::set_Capacity>("set_Capacity");
    builder.template AddMethod<&Self::get_Item>("get_Item");
    builder.template AddMethod<&Self::set_Item>("set_Item");
    builder.template AddMethod<&Self::Add>("Add");
    builder.template AddMethod<&Self::IndexOf>("IndexOf");
    builder.template AddMethod<&Self::Contains>("Contains");
    builder.template AddMethod<&Self::RemoveAt>("RemoveAt");
    builder.template AddMethod<&Self::Remove>("Remove");
    builder.template AddMethod<&Self::Clear>("Clear");
}

template<class T> const ClassDescriptor& ManagedDescriptorOf(TypeTag<List<T>>)
{
    static_assert(std::is_trivially_copyable_v<T>);
    // A function-local static: each T gets one descriptor, built on the first call and returned by
    // reference from then on.
    static const ClassDescriptor descriptor {"System.Collections.Generic", "List`1", ClassCategory::Reference,
        TypeKind::GenericInst, kTypePublic | kTypeSerializable, sizeof(List<T>), alignof(List<T>),
        &DescriptorOf<Object>, &DescribeTrampoline<List<T>, &DescribeList<T>>, &typeid(List<T>),
        &DescriptorOf<ListDefinition>, 0};
    return descriptor;
}

} // namespace managed
