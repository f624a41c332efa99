#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"

#include <type_traits>

namespace RadirEngine
{
// Disposes the object when its class implements System.IDisposable; anything else is left alone.
inline void DisposeIfDisposable(managed::Object* object)
{
    if (object != nullptr && managed::IsInstanceOf(object, managed::ClassOf<managed::IDisposable>()))
        managed::CallVirtual<&managed::IDisposable::Dispose>(object);
}

// Script code's "using" over an enumerator or other resource: runs the body, then disposes the
// object, also when the body raised (the body's exception then passes on; one raised by Dispose
// replaces it, as in a finally block).
template<class Body> auto DisposeAfter(managed::Object* object, Body&& body) -> decltype(body())
{
    auto guarded = [&]() -> decltype(body())
    {
        try
        {
            return body();
        }
        catch (const managed::ThrownException&)
        {
            DisposeIfDisposable(object);
            throw;
        }
    };
    if constexpr (std::is_void_v<decltype(body())>)
    {
        guarded();
        DisposeIfDisposable(object);
    }
    else
    {
        auto result = guarded();
        DisposeIfDisposable(object);
        return result;
    }
}
} // namespace RadirEngine
