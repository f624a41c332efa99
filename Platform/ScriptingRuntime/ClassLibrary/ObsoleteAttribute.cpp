/*
 * Reads the obsolete mark of a method or class and registers the attribute for scripts. The public
 * functions go through MarkOn, which takes the first matching attribute, and then pick out its
 * text or its error flag. A null holder is answered like an unmarked one.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Method.h"

namespace managed
{
namespace
{
// Methods and classes both hand out new instances of their attributes.
template<class Holder> ObsoleteAttribute* MarkOn(const Holder* holder)
{
    if (holder == nullptr)
        return nullptr;
    RootedObjects marks = holder->GetCustomAttributes(ClassOf<ObsoleteAttribute>());
    return marks.empty() ? nullptr : static_cast<ObsoleteAttribute*>(marks.front());
}

std::string TextOf(const ObsoleteAttribute* mark)
{
    // A mark with a null message also reads as empty, so an empty text does not prove that the
    // member is unmarked.
    return mark != nullptr && mark->_message != nullptr ? mark->_message->ToUTF8() : std::string();
}
} // namespace

std::string ObsoleteAttribute::MessageOf(const Method* method)
{
    return TextOf(MarkOn(method));
}

std::string ObsoleteAttribute::MessageOf(const Class* klass)
{
    return TextOf(MarkOn(klass));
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
