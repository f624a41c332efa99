#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"

#include <string>

namespace managed
{
class Class;
class Method;

// System.ObsoleteAttribute: marks a member kept for old scripts, with the text that says what to
// use instead; an error-level mark forbids new uses of it.
struct ObsoleteAttribute : Attribute
{
    String* _message;
    bool _error;

    void Construct(String* message) { _message = message; }
    void ConstructWithError(String* message, bool error)
    {
        _message = message;
        _error = error;
    }

    // The text of the method's (or class's own) obsolete mark; empty when it carries none.
    static std::string MessageOf(const Method* method);
    static std::string MessageOf(const Class* klass);
    static bool IsErrorOn(const Method* method);
};
RADIR_MANAGED_TYPE(ObsoleteAttribute);

// The factory of an obsolete mark whose text is a constant of the class that keeps the member,
// so that the text is written once:
//     RADIR_METHOD(get_data).Obsolete<&AnimationEvent::kStringDataObsolete>();
template<const char* const* Message, bool IsError = false> Object* MakeObsolete()
{
    auto* attribute = New<ObsoleteAttribute>();
    attribute->ConstructWithError(String::NewFromUTF8(*Message), IsError);
    return attribute;
}
} // namespace managed
