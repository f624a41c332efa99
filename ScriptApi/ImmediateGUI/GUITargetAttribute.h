#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// Put on an OnGUI method: the mask of displays it draws on. The native pass asks for it when it
// collects a behaviour's OnGUI.
struct GUITargetAttribute : managed::Object
{
    int32_t displayBits;

    void Construct() { displayBits = -1; }
    void ConstructForDisplays(int32_t displays) { displayBits = displays; }

    // -1 when the class has no such method or the method no such attribute.
    static int32_t GetGUITargetAttrValue(managed::SystemType* klass, managed::String* methodName);
    static int32_t GetGUITargetAttrValueOfClass(managed::Class* klass, const char* methodName);
};
RADIR_MANAGED_TYPE(GUITargetAttribute);
} // namespace RadirEngine
