#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/MethodThunk.h"
#include "Platform/ScriptingRuntime/Registry.h"

#include <atomic>
#include <cassert>
#include <utility>

namespace managed
{
// Calls the override of a registered virtual or interface method that the object's class uses,
// through its typed entry: script code's way of making a virtual call.
//
//     managed::CallVirtual<&Graphic::OnPopulateMesh>(graphic, helper);
template<auto F, class... Arguments> decltype(auto) CallVirtual(Object* self, Arguments&&... arguments)
{
    using Thunk = MethodThunk<F>;
    static_assert(!Thunk::kStatic, "only instance methods are virtual");
    static std::atomic<const Method*> cached {nullptr};
    const Method* method = cached.load(std::memory_order_relaxed);
    if (method == nullptr)
    {
        method = Registry::FindMethodByInvoker(&Thunk::Invoke);
        if (method == nullptr)
            RaiseMissingMethod("virtual method not registered");
        cached.store(method, std::memory_order_relaxed);
    }
    if (self == nullptr)
        RaiseNullReference();
    // A call site mostly meets one class: its answer is kept per thread. A class's method tables
    // are fixed once it is complete, so the kept answer stays right.
    thread_local const Class* lastClass = nullptr;
    thread_local const Method* lastImplementation = nullptr;
    const Method* implementation = lastImplementation;
    if (self->klass != lastClass)
    {
        implementation = self->klass->GetVirtualImplementation(method);
        lastClass = self->klass;
        lastImplementation = implementation;
    }
    if (implementation == nullptr || implementation->GetDirect() == nullptr)
        RaiseMissingMethod(method->GetName());
    assert(*implementation->GetDirectSignature() == typeid(typename Thunk::Direct));
    // The stored address is code, never written through: dropping its const is only for the cast.
    auto direct = reinterpret_cast<typename Thunk::Direct>(const_cast<void*>(implementation->GetDirect()));
    return direct(self, std::forward<Arguments>(arguments)...);
}

} // namespace managed
