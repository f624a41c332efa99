/*
 * Couples a list with a dictionary under one rule: for each index i, the dictionary maps the item
 * at i back to i. Every change touches both containers, and each method restores the rule before
 * it returns. The functions at the end describe each instantiation to the script runtime.
 */
#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cstdint>

namespace RadirEngine::UI
{
// A list of distinct references with a dictionary from each item to its position: membership,
// index lookup and removal cost a dictionary operation and at most one move (removal puts the
// last item into the freed place, so the order of the rest changes). Users iterate by index.
//
//     A B C D   remove B   ->   A D C      (D moved into index 1)
template<class T> struct IndexedList : managed::Object
{
    static_assert(managed::ManagedPointer<T>, "the items are references");

    // Holds the items without gaps; its indices are the values stored in m_Dictionary, so neither
    // container may be changed alone.
    managed::List<T>* m_List;
    managed::Dictionary<T, int32_t>* m_Dictionary;

    void Construct()
    {
        m_List = managed::List<T>::New();
        m_Dictionary = managed::Dictionary<T, int32_t>::New();
    }
    static IndexedList* New()
    {
        // Allocation and construction are separate steps, and until Construct has run both
        // containers are missing.
        auto* list = Events::AllocateObject<IndexedList>();
        list->Construct();
        return list;
    }

    // Appends an item that is not present (a present one raises the dictionary's duplicate-key
    // error and leaves the list as it was).
    void Add(T item)
    {
        // The count before the append is the index the item is about to get: with three items
        // present, the fourth is stored under 3.
        m_Dictionary->Add(item, m_List->get_Count());
        m_List->Add(item);
    }
    // Like Add, but a present item gives false and changes nothing.
    bool AddUnique(T item)
    {
        if (!m_Dictionary->TryAdd(item, m_List->get_Count()))
            return false;
        m_List->Add(item);
        return true;
    }
    bool Remove(T item)
    {
        int32_t index = -1;
        if (!m_Dictionary->TryGetValue(item, index))
            return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index)
    {
        // Read first, so an index outside the list fails before either container is touched.
        T item = m_List->get_Item(index);
        m_Dictionary->Remove(item);
        const int32_t last = m_List->get_Count() - 1;
        // Skipped for the last item: moved would then be the removed item itself, and set_Item
        // would put it back into the dictionary.
        if (index != last)
        {
            T moved = m_List->get_Item(last);
            m_List->set_Item(index, moved);
            m_Dictionary->set_Item(moved, index);
        }
        // Cutting off the tail shifts no other item, so no further index needs an update.
        m_List->RemoveAt(last);
    }
    // Removes every item the predicate accepts; an item moved into a freed place is examined too.
    template<class Predicate> void RemoveAll(Predicate&& accepts)
    {
        // With A B C D and a predicate accepting B and D, removing B gives A D C. The index stays
        // at 1, so D is tested next and removed, which leaves A C. The predicate must not change
        // the list itself.
        int32_t i = 0;
        while (i < m_List->get_Count())
        {
            if (accepts(m_List->get_Item(i)))
                RemoveAt(i);
            else
                ++i;
        }
    }
    // Sorts by the comparison (less-than) and renumbers every item.
    template<class Less> void Sort(Less&& less)
    {
        // Sorts the list's own array in place, limited to the count because the array can have
        // spare room behind it. The order of items that compare equal is not kept.
        T* items = m_List->items->Data();
        std::sort(items, items + m_List->get_Count(), less);
        // Writing to the array bypasses the list's own methods, so its change counter is raised by
        // hand.
        ++m_List->version;
        // Until this loop ends the dictionary still holds the old positions, so lookups and
        // removals must wait.
        for (int32_t i = 0; i < m_List->get_Count(); ++i)
            m_Dictionary->set_Item(m_List->get_Item(i), i);
    }

    // Gives -1 for an item that is not in the list.
    int32_t IndexOf(T item) const
    {
        int32_t index = -1;
        return m_Dictionary->TryGetValue(item, index) ? index : -1;
    }
    bool Contains(T item) const { return m_Dictionary->ContainsKey(item); }
    int32_t get_Count() const { return m_List->get_Count(); }
    bool get_IsReadOnly() const { return false; }
    T get_Item(int32_t index) const { return m_List->get_Item(index); }
    void set_Item(int32_t index, T item)
    {
        T old = m_List->get_Item(index);
        // The old key goes first, so that storing an item over itself removes and then restores
        // its entry.
        m_Dictionary->Remove(old);
        m_List->set_Item(index, item);
        m_Dictionary->set_Item(item, index);
    }
    void Clear()
    {
        m_List->Clear();
        m_Dictionary->Clear();
    }
    void CopyTo(managed::ArrayOf<T>* array, int32_t arrayIndex) const
    {
        if (array == nullptr)
            managed::RaiseArgumentNull("array");
        // The sum is taken in 64 bits because a large arrayIndex plus the count could overflow 32.
        // An exact fit passes: index 2 with three items needs length 5. Nothing is copied when a
        // check fails.
        if (arrayIndex < 0 || int64_t(arrayIndex) + get_Count() > int64_t(array->GetLength()))
            managed::RaiseArgumentOutOfRange("arrayIndex");
        for (int32_t i = 0; i < get_Count(); ++i)
            array->Data()[arrayIndex + i] = m_List->get_Item(i);
    }
    void Insert(int32_t, T)
    {
        managed::Raise(managed::ClassOf<managed::NotSupportedException>(),
            "Random access insertion is not supported: it would break the list's fast removal.");
    }
    managed::Object* GetEnumerator()
    {
        managed::Raise(managed::ClassOf<managed::NotImplementedException>(),
            "An indexed list is walked by index, without an enumerator.");
    }
};

// An empty type that stands for the open generic class; each IndexedList<T> descriptor names it as
// its definition.
struct IndexedListDefinition : managed::Object
{
};
RADIR_MANAGED_TYPE(IndexedListDefinition);

// New, RemoveAll and Sort are not registered, so they can be reached from native code only; the
// last two are templates over a C++ callable.
template<class T> void DescribeIndexedList(managed::ClassBuilder<IndexedList<T>>& builder)
{
    using Self = IndexedList<T>;
    builder.template GenericArguments<T>();
    builder.AddField("m_List", &Self::m_List).Private();
    builder.AddField("m_Dictionary", &Self::m_Dictionary).Private();
    builder.template AddMethod<&Self::Construct>(".ctor");
    builder.template AddMethod<&Self::Add>("Add");
    builder.template AddMethod<&Self::AddUnique>("AddUnique");
    builder.template AddMethod<&Self::Remove>("Remove");
    builder.template AddMethod<&Self::RemoveAt>("RemoveAt");
    builder.template AddMethod<&Self::IndexOf>("IndexOf");
    builder.template AddMethod<&Self::Contains>("Contains");
    builder.template AddMethod<&Self::get_Count>("get_Count");
    builder.template AddMethod<&Self::get_IsReadOnly>("get_IsReadOnly");
    builder.template AddMethod<&Self::get_Item>("get_Item");
    builder.template AddMethod<&Self::set_Item>("set_Item");
    builder.template AddMethod<&Self::Clear>("Clear");
    builder.template AddMethod<&Self::CopyTo>("CopyTo");
    builder.template AddMethod<&Self::Insert>("Insert");
    builder.template AddMethod<&Self::GetEnumerator>("GetEnumerator");
}

template<class T> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<IndexedList<T>>)
{
    // A function-local static, so each T gets one descriptor, built at first use and shared by
    // later calls. The suffix 1 in the name is the number of type parameters.
    static const managed::ClassDescriptor descriptor = managed::MakeGenericInstanceDescriptor<IndexedList<T>,
        managed::Object, IndexedListDefinition, &DescribeIndexedList<T>>(kWidgetsNamespace, "IndexedList`1");
    return descriptor;
}
} // namespace RadirEngine::UI
