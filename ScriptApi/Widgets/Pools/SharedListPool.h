#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Widgets/Pools/RecyclePool.h"

namespace RadirEngine::UI
{
// One class-wide pool of lists of T, made at first use: temporary lists of per-frame code are
// borrowed here and given back in the same call. A returned list is cleared (keeping its
// capacity), so the next borrower gets it empty.
template<class T> struct SharedListPool : managed::Object
{
    using ListType = managed::List<T>;
    using Pool = RecyclePool<ListType*>;

    static inline Pool* s_ListPool = nullptr;

    static ListType* Get() { return ThePool()->Get(); }
    static void Release(ListType* list) { ThePool()->ReleaseWith(list, &ClearList); }
    static Pool* ThePool()
    {
        if (s_ListPool == nullptr)
            s_ListPool = Pool::New(nullptr, nullptr);
        return s_ListPool;
    }

    static void ClearList(ListType* list) { list->Clear(); }
};

// A list borrowed from the shared pool and given back on every way out, exceptions included.
template<class T> struct BorrowedList
{
    managed::List<T>* list = SharedListPool<T>::Get();
    BorrowedList() = default;
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    ~BorrowedList() { SharedListPool<T>::Release(list); }
};

struct SharedListPoolDefinition : managed::Object
{
};
RADIR_MANAGED_TYPE(SharedListPoolDefinition);

template<class T> void DescribeSharedListPool(managed::ClassBuilder<SharedListPool<T>>& builder)
{
    using Self = SharedListPool<T>;
    builder.template GenericArguments<T>();
    builder.Abstract().Sealed();
    builder.AddStaticField("s_ListPool", &Self::s_ListPool).Private();
    builder.template AddMethod<&Self::Get>("Get");
    builder.template AddMethod<&Self::Release>("Release");
    builder.template AddMethod<&Self::ClearList>("ClearList").Private();
}

template<class T> const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<SharedListPool<T>>)
{
    static const managed::ClassDescriptor descriptor = managed::MakeGenericInstanceDescriptor<SharedListPool<T>,
        managed::Object, SharedListPoolDefinition, &DescribeSharedListPool<T>>(kWidgetsNamespace, "SharedListPool`1");
    return descriptor;
}
} // namespace RadirEngine::UI
