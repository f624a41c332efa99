/*
 * Finds the display mask for a GUI method by reading the attribute attached to it. The managed
 * entry point converts the type and name, then leaves the search to GetGUITargetAttrValueOfClass.
 * Its fallback of -1 has every bit set and equals what the attribute's default constructor stores,
 * so a caller can't tell a missing attribute from one without a display list.
 */
#include "ScriptApi/ImmediateGUI/GUITargetAttribute.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"

#include <string>

namespace RadirEngine
{
int32_t GUITargetAttribute::GetGUITargetAttrValue(managed::SystemType* klass, managed::String* methodName)
{
    managed::Class* resolved = managed::ClassFromSystemType(klass);
    if (resolved == nullptr)
        managed::RaiseNullReference();
    // A null name becomes an empty one and does not raise. The local string must outlive the call
    // below, which borrows its characters.
    const std::string name = methodName != nullptr ? methodName->ToUTF8() : std::string();
    return GetGUITargetAttrValueOfClass(resolved, name.c_str());
}

int32_t GUITargetAttribute::GetGUITargetAttrValueOfClass(managed::Class* klass, const char* methodName)
{
    if (klass == nullptr)
        managed::RaiseNullReference();
    // Only instance methods are searched, so a static method of the same name gives -1.
    const managed::Method* method = klass->FindMethod(methodName, -1, managed::kSearchInstanceOnly);
    if (method == nullptr)
        return -1;
    managed::Class* attributeClass = managed::ClassOf<GUITargetAttribute>();
    for (managed::Object* attribute : method->GetCustomAttributes(attributeClass))
    {
        // The exact class is checked before the cast, and the first match decides the result.
        if (attribute->GetClass() == attributeClass)
            return static_cast<GUITargetAttribute*>(attribute)->displayBits;
    }
    return -1;
}

RADIR_MANAGED_CLASS(GUITargetAttribute, managed::Object, "RadirEngine", "GUITargetAttribute")
{
    builder.Sealed();
    RADIR_FIELD(displayBits).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructForDisplays);
    RADIR_METHOD(GetGUITargetAttrValue).Private();
}
} // namespace RadirEngine
