#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace managed
{
// Corlib classes of the C++ types that map onto managed primitives.
const ClassDescriptor& ManagedDescriptorOf(TypeTag<void>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<bool>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<char16_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<int8_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<uint8_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<int16_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<uint16_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<int32_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<uint32_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<int64_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<uint64_t>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<float>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<double>);
const ClassDescriptor& ManagedDescriptorOf(TypeTag<void*>); // System.IntPtr
const ClassDescriptor& ManagedDescriptorOf(TypeTag<Object>);

// A pointer to a managed object (a reference in managed terms).
template<class T>
concept ManagedPointer = std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

// ArrayOf<E> and other array structs say so; their classes come from the element class.
template<class T>
concept ManagedArrayStruct = requires
{
    T::kIsManagedArray;
};

template<class T> const ClassDescriptor& DescriptorOf()
{
    return ManagedDescriptorOf(TypeTag<T> {});
}

template<class T> Class* ClassOf();

// The class of a value of C++ type T: the pointee's class for a managed pointer.
template<class T> Class* ValueClassOf()
{
    using Plain = std::remove_cv_t<T>;
    if constexpr (ManagedPointer<Plain>)
        return ClassOf<std::remove_cv_t<std::remove_pointer_t<Plain>>>();
    else
        return ClassOf<Plain>();
}

namespace TypeOfDetail
{
// The registry's class for T, kept in `published` once the class is complete (a published class
// never changes); out of line, so that the kept answer is read inline.
template<class T> [[gnu::noinline]] Class* FindClassOf(std::atomic<Class*>& published)
{
    const ClassDescriptor& descriptor = DescriptorOf<T>();
    Class* klass = Registry::ClassFor(descriptor);
    if (descriptor.cached.load(std::memory_order_acquire) == klass)
        published.store(klass, std::memory_order_release);
    return klass;
}
} // namespace TypeOfDetail

template<class T> Class* ClassOf()
{
    if constexpr (ManagedArrayStruct<T>)
        return Registry::GetArrayClass(ValueClassOf<typename T::ElementType>(), 1);
    else
    {
        // Hot paths ask for the same few classes per element; the descriptor's getter would pay a
        // guarded static each time.
        static constinit std::atomic<Class*> published {nullptr};
        if (Class* klass = published.load(std::memory_order_acquire)) [[likely]]
            return klass;
        return TypeOfDetail::FindClassOf<T>(published);
    }
}

// The signature type of a C++ parameter, field or return type. T& is by reference; const T& is
// a value passed by address for speed, so it stays by value in the signature.
template<class T> const Type* TypeOf()
{
    using Referred = std::remove_reference_t<T>;
    if constexpr (std::is_reference_v<T> && !std::is_const_v<Referred>)
        return ValueClassOf<Referred>()->GetByRefType();
    else
        return ValueClassOf<std::remove_const_t<Referred>>()->GetType();
}

} // namespace managed
