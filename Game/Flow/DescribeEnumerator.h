#pragma once

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"

namespace Game
{
// The game's coroutines are sealed step objects the engine drives through the enumerator
// interface: T declares MoveNext, get_Current and Reset, and its registration block calls this
// before registering the fields that hold the coroutine's state.
template<class T> void DescribeEnumerator(managed::ClassBuilder<T>& builder)
{
    builder.Sealed();
    builder.template AddInterface<managed::IEnumerator>();
    builder.template AddMethod<&T::MoveNext>("MoveNext");
    builder.template AddMethod<&T::get_Current>("get_Current");
    builder.template AddMethod<&T::Reset>("Reset");
}
} // namespace Game
