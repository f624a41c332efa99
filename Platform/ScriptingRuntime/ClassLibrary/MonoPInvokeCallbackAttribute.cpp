/*
 * Looks for the callback mark among a method's attributes by class name, and registers the
 * runtime's own attribute class for scripts.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/MonoPInvokeCallbackAttribute.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Method.h"

#include <cstring>

namespace managed
{
bool MonoPInvokeCallbackAttribute::IsOn(const Method* method)
{
    for (const Class* attribute : method->GetAttributes())
    {
        const char* name = attribute->GetName();
        // Only the bare name counts, with or without the Attribute suffix; the namespace is not
        // compared, so an unrelated class of that name also matches.
        if (std::strcmp(name, "MonoPInvokeCallbackAttribute") == 0 || std::strcmp(name, "MonoPInvokeCallback") == 0)
            return true;
    }
    return false;
}

RADIR_MANAGED_CLASS(
    MonoPInvokeCallbackAttribute, Attribute, "System.Runtime.InteropServices", "MonoPInvokeCallbackAttribute")
{
    builder.AddField("m_delegateType", &MonoPInvokeCallbackAttribute::m_delegateType).Private();
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace managed
