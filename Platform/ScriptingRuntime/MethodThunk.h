/*
 * Generates, at compile time, the two entries of a managed method from a C++ function given as a
 * template argument. Invoke takes untyped slots, reads each with ArgumentFrom, calls the function
 * and turns the result into an object with ResultToObject; DirectEntry gives a typed function
 * pointer that skips slots and boxing. ThunkSignature derives the managed parameter and return
 * types from the same C++ signature, so the description and the call can't disagree. Nothing here
 * checks slot count or argument types at run time: callers must pass slots that fit the signature.
 */
#pragma once

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace managed
{
// Reads one argument of C++ type T from an argument slot of the generic invoke: a reference
// travels as itself, a value or by-reference argument as its address.
template<class T> decltype(auto) ArgumentFrom(void* slot)
{
    // References are tested first, because T& must bind to the slot's target itself: for int32_t&
    // the function writes straight into the caller's value. A managed pointer is the slot's own
    // value. Anything else is returned as a const reference, since decltype(auto) keeps the
    // lvalue, and is copied only when the function takes its parameter.
    if constexpr (std::is_reference_v<T>)
        return *static_cast<std::remove_reference_t<T>*>(slot);
    else if constexpr (ManagedPointer<T>)
        return static_cast<T>(slot);
    else
        return *static_cast<const T*>(slot);
}

// A managed pointer is returned as the same object, with constness cast away because invokers
// return a plain Object*; null stays null. Other results are boxed with the class that
// ValueClassOf gives for R. Void never gets here, as the Call functions handle it themselves.
template<class R> Object* ResultToObject(const R& value)
{
    if constexpr (ManagedPointer<R>)
        return const_cast<Object*>(static_cast<const Object*>(value));
    else
        return Box(ValueClassOf<R>(), &value);
}

template<class R, class... A> struct ThunkSignature
{
    // A result is either an object pointer or a value to box, so a C++ reference has no form here;
    // the build stops instead.
    static_assert(
        !std::is_reference_v<R>, "managed methods return values or references to objects, not C++ references");
    // Keeps the order of the C++ parameters, which is also the order of the argument slots.
    static std::vector<const Type*> Parameters() { return {TypeOf<A>()...}; }
    static const Type* Return() { return TypeOf<R>(); }
};

// The invoker and the typed entry of a C++ function registered as a managed method. The
// specialisations cover static functions and member functions (const or not, noexcept or not).
template<auto F, class Signature = decltype(F)> struct MethodThunk;

// Since C++17 noexcept is part of a function's type, so NoExcept is deduced and this one
// specialisation matches both kinds.
template<auto F, class R, class... A, bool NoExcept>
struct MethodThunk<F, R (*)(A...) noexcept(NoExcept)> : ThunkSignature<R, A...>
{
    static constexpr bool kStatic = true;
    using Direct = R (*)(A...) noexcept(NoExcept);

    // The target is unnamed because static methods ignore it.
    static Object* Invoke(void*, [[maybe_unused]] void** arguments)
    {
        return Call(arguments, std::index_sequence_for<A...> {});
    }
    // The pointer loses its type here; a caller must cast it back to exactly Direct before
    // calling.
    static const void* DirectEntry() { return reinterpret_cast<const void*>(F); }

private:
    template<size_t... I> static Object* Call([[maybe_unused]] void** arguments, std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>)
        {
            F(ArgumentFrom<A>(arguments[I])...);
            return nullptr;
        }
        else
        {
            return ResultToObject<R>(F(ArgumentFrom<A>(arguments[I])...));
        }
    }
};

// Self gives the typed entries of all reference types the same first parameter, Object*, whatever
// class declares the method. A value type C keeps C*, having no Object header to point at.
template<class C, class R, class... A> struct MemberThunkBase : ThunkSignature<R, A...>
{
    static constexpr bool kStatic = false;
    // Reference types take their object; value types the address of their value.
    using Self = std::conditional_t<std::is_base_of_v<Object, C>, Object, C>;
    using Direct = R (*)(Self*, A...);
};

// Defines one specialisation for member functions with the given qualifiers. Invoke casts the
// untyped target straight to C*, so it must point at the object itself, or at the bare value
// rather than its box for a value type. A member function pointer can't be stored as a plain
// address, so DirectCall is a static function of type Direct that makes the member call, and
// DirectEntry hands out its address. std::forward moves by-value arguments on and keeps references
// as references.
#define RADIR_MANAGED_MEMBER_THUNK(Qualifiers)                                                                         \
    template<auto F, class C, class R, class... A>                                                                     \
    struct MethodThunk<F, R (C::*)(A...) Qualifiers> : MemberThunkBase<C, R, A...>                                     \
    {                                                                                                                  \
        using Base = MemberThunkBase<C, R, A...>;                                                                      \
        static Object* Invoke(void* target, [[maybe_unused]] void** arguments)                                         \
        {                                                                                                              \
            return Call(static_cast<C*>(target), arguments, std::index_sequence_for<A...> {});                         \
        }                                                                                                              \
        static R DirectCall(typename Base::Self* self, A... arguments)                                                 \
        {                                                                                                              \
            return (static_cast<C*>(self)->*F)(std::forward<A>(arguments)...);                                         \
        }                                                                                                              \
        static const void* DirectEntry() { return reinterpret_cast<const void*>(&DirectCall); }                        \
                                                                                                                       \
    private:                                                                                                           \
        template<size_t... I>                                                                                          \
        static Object* Call(C* self, [[maybe_unused]] void** arguments, std::index_sequence<I...>)                     \
        {                                                                                                              \
            if constexpr (std::is_void_v<R>)                                                                           \
            {                                                                                                          \
                (self->*F)(ArgumentFrom<A>(arguments[I])...);                                                          \
                return nullptr;                                                                                        \
            }                                                                                                          \
            else                                                                                                       \
            {                                                                                                          \
                return ResultToObject<R>((self->*F)(ArgumentFrom<A>(arguments[I])...));                                \
            }                                                                                                          \
        }                                                                                                              \
    };

// The empty argument covers plain member functions. Members with other qualifiers, such as
// volatile or &, match no specialisation and fail to compile, as the primary template has no body.
RADIR_MANAGED_MEMBER_THUNK()
RADIR_MANAGED_MEMBER_THUNK(const)
RADIR_MANAGED_MEMBER_THUNK(noexcept)
RADIR_MANAGED_MEMBER_THUNK(const noexcept)
#undef RADIR_MANAGED_MEMBER_THUNK

} // namespace managed
