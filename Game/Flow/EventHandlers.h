#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game
{
// Combine and remove as the event accessors of a delegate field do: the result must still be of
// the field's delegate type.
template<class D> D* CombinedHandler(D* current, D* handler, bool adding)
{
    managed::MulticastDelegate* result
        = adding ? managed::CombineDelegates(current, handler) : managed::RemoveDelegate(current, handler);
    if (result != nullptr && !managed::IsInstanceOf(result, managed::ClassOf<D>()))
        managed::RaiseInvalidCast("Specified cast is not valid.");
    return static_cast<D*>(result);
}

// A delegate of type D calling the target's instance method of that name and parameter count,
// as a component subscribes one of its handlers to another's event.
template<class D> D* HandlerOf(managed::Object* target, const char* method, int parameters)
{
    const managed::Method* found = target->GetClass()->FindMethod(method, parameters, managed::kSearchInstanceOnly);
    return static_cast<D*>(managed::CreateDelegate(managed::ClassOf<D>(), target, found));
}
} // namespace Game
