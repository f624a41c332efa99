#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <gtest/gtest.h>

#include <string>

// The script API's test process: the engine classes registered, a delayed-call manager, and the
// scripting runtime started on a metadata file of the script library, with a MonoManager whose
// one assembly is "RadirEngine.dll".
namespace ScriptApiTests
{
// A new object of the script class, bound to nothing.
template<class T> T* Unbound()
{
    return static_cast<T*>(managed::NewObject(managed::ClassOf<T>()));
}

// A test program built on this environment (the UI library's) adds up to two script images of its
// own: the registration runs before the metadata is written, and the images join the MonoManager's
// assemblies. Called before the tests start (from a static initialiser).
void SetProgramScriptImages(
    void (*registerImages)(), const char* first, const char* second, const char* third = nullptr);

// A test program that needs engine libraries above the script API (2D physics for the game's)
// registers them here: `start` runs before the engine classes are registered, `stop` after their
// clean-up. Called before the tests start (from a static initialiser).
void SetProgramEngineModules(void (*start)(), void (*stop)());

// Runs the delayed calls that are due in the Update pass (a destruction with delay 0 among them).
void RunDelayedCalls();

// The managed exception a call raised: its class's full name and its message ("" for none).
struct RaisedException
{
    std::string className;
    std::string message;
};
template<class F> RaisedException CatchManaged(F&& call)
{
    try
    {
        call();
    }
    catch (const managed::ThrownException& thrown)
    {
        managed::Exception* exception = thrown.GetException();
        return {
            exception->GetClass()->GetFullName(), exception->message != nullptr ? exception->message->ToUTF8() : ""};
    }
    return {"(nothing raised)", ""};
}
} // namespace ScriptApiTests
