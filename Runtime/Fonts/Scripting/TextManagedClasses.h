#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

namespace TextRenderingPrivate
{
// The script classes and the method the text code looks up once in "RadirEngine.dll", rebuilt
// whenever the assemblies load and dropped when they go. Absent ones are null.
struct TextManagedClasses
{
    ScriptingClassPtr characterInfo = nullptr;
    ScriptingMethodPtr invokeTextureRebuilt = nullptr; // Font.InvokeTextureRebuilt_Internal
    ScriptingClassPtr textGenerator = nullptr;
    ScriptingClassPtr uiCharInfo = nullptr;
    ScriptingClassPtr uiLineInfo = nullptr;
    ScriptingClassPtr uiVertex = nullptr;
};

// Null while no scripting runtime runs.
const TextManagedClasses* GetTextManagedClasses();
} // namespace TextRenderingPrivate
