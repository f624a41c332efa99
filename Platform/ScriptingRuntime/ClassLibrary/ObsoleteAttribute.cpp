#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Method.h"

namespace managed
{
namespace
{
ObsoleteAttribute* MarkOn(const Method* method)
{
    if (method == nullptr)
        return nullptr;
    RootedObjects marks = method->GetCustomAttributes(ClassOf<ObsoleteAttribute>());
    return marks.empty() ? nullptr : static_cast<ObsoleteAttribute*>(marks.front());
}
} // namespace

std::string ObsoleteAttribute::MessageOf(const Method* method)
{
    const ObsoleteAttribute* mark = MarkOn(method);
    return mark != nullptr && mark->_message != nullptr ? mark->_message->ToUTF8() : std::string();
}

bool ObsoleteAttribute::IsErrorOn(const Method* method)
{
    const ObsoleteAttribute* mark = MarkOn(method);
    return mark != nullptr && mark->_error;
}

RADIR_MANAGED_CLASS(ObsoleteAttribute, Attribute, "System", "ObsoleteAttribute")
{
    builder.Sealed();
    builder.AddField("_message", &ObsoleteAttribute::_message).Private();
    builder.AddField("_error", &ObsoleteAttribute::_error).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithError);
}
} // namespace managed
