/*
 * Looks up an instance method by name and argument count, invokes it with argument conversion, and
 * passes on its result or its exception.
 */
#include "ScriptApi/Core/SetupCoroutine.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/MetadataFlags.h"
#include "Platform/System/UnicodeText.h"

#include <string>

namespace RadirEngine
{
managed::Object* SetupCoroutine::InvokeMember(managed::Object* target, managed::String* name, managed::Object* value)
{
    if (target == nullptr || name == nullptr)
        managed::RaiseNullReference();
    std::string methodName;
    unicode::AppendUTF8(methodName, name->View());
    managed::Object* arguments[1] = {value};
    // The count is part of the lookup, so a null value selects the overload without parameters;
    // null cannot be handed to a one-parameter method this way.
    const int count = value != nullptr ? 1 : 0;
    const managed::Method* method
        = target->GetClass()->FindMethod(methodName.c_str(), count, managed::kSearchInstanceOnly);
    if (method == nullptr)
        managed::RaiseMissingMethod(methodName.c_str());
    managed::Exception* exception = nullptr;
    managed::Object* result = method->InvokeConverted(target, arguments, count, &exception);
    // The invocation reports a throw through the out pointer, so it must be raised again here
    // before the result is used.
    if (exception != nullptr)
        managed::Raise(exception);
    return result;
}

RADIR_MANAGED_CLASS(SetupCoroutine, managed::Object, "RadirEngine", "SetupCoroutine")
{
    builder.Sealed();
    RADIR_METHOD(InvokeMember);
}
} // namespace RadirEngine
