#pragma once

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <atomic>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace managed
{
class Method;

// Native code's way back into script code: a delegate of a static method carrying
// MonoPInvokeCallbackAttribute becomes a plain function pointer of the C++ signature
// `Signature`, callable from any thread for the process's life.
//
// The pointer is bound to the delegate's method, not to the delegate object: a method lives as
// long as its class, so the pointer stays valid whatever the collector does with the delegate.
// Each signature has a fixed number of slots; converting a method again gives the same pointer.
class Marshal
{
public:
    static constexpr int kSlotsPerSignature = 32;

    template<class Signature> static auto GetFunctionPointerForDelegate(MulticastDelegate* delegate);

    // The delegate's method once the conversion may go ahead. Raises System.ArgumentNullException
    // for null, System.ArgumentException for several calls, a bound target or a method of another
    // signature, and System.NotSupportedException for a method without the attribute.
    static const Method* CheckConvertible(MulticastDelegate* delegate, const std::type_info& signature);
    // Calls the static method with the argument slots from native code: a thread the runtime does
    // not know is attached for the call and detached after it; a managed exception is reported
    // through the runtime's messages (it cannot unwind native frames) and gives null.
    static Object* InvokeFromNative(const Method* method, void** arguments);
    [[noreturn]] static void RaiseSlotsExhausted();

private:
    template<class Signature> struct Slots;
};

template<class R, class... A> struct Marshal::Slots<R(A...)>
{
    using Pointer = R (*)(A...);

    static inline std::atomic<const Method*> methods[kSlotsPerSignature] {};
    static inline std::mutex claim;

    template<int I> static R Call(A... arguments)
    {
        void* slots[] = {DelegateArgumentSlot(arguments)..., nullptr};
        Object* result = InvokeFromNative(methods[I].load(std::memory_order_acquire), slots);
        if constexpr (std::is_void_v<R>)
            return;
        else if constexpr (ManagedPointer<R>)
            return static_cast<R>(result);
        else
            return result != nullptr ? UnboxAs<R>(result) : R {};
    }

    template<int... I> static Pointer Entry(int index, std::integer_sequence<int, I...>)
    {
        static constexpr Pointer entries[] = {&Call<I>...};
        return entries[index];
    }

    static Pointer For(const Method* method)
    {
        std::lock_guard lock(claim);
        for (int index = 0; index < kSlotsPerSignature; ++index)
        {
            const Method* held = methods[index].load(std::memory_order_relaxed);
            if (held == nullptr)
                methods[index].store(method, std::memory_order_release);
            if (held == nullptr || held == method)
                return Entry(index, std::make_integer_sequence<int, kSlotsPerSignature>());
        }
        RaiseSlotsExhausted();
    }
};

template<class Signature> auto Marshal::GetFunctionPointerForDelegate(MulticastDelegate* delegate)
{
    return Slots<Signature>::For(CheckConvertible(delegate, typeid(std::add_pointer_t<Signature>)));
}

} // namespace managed
