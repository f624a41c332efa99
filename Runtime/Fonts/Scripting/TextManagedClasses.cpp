/*
 * Keeps one table of script classes and a method for the text code, so that they are not searched
 * by name at each use. The first request made while a scripting manager exists registers build and
 * clear callbacks, then fills the table if that has not happened yet.
 */
#include "Runtime/Fonts/Scripting/TextManagedClasses.h"

#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace TextRenderingPrivate
{
namespace
{
constexpr const char* kEngineAssembly = "RadirEngine.dll";
constexpr const char* kEngineNamespace = "RadirEngine";

TextManagedClasses gTextClasses;
bool gTextClassesBuilt = false;
bool gTextClassesRegistered = false;

ScriptingClassPtr FindEngineClass(const char* name)
{
    return FindScriptingClass(kEngineAssembly, kEngineNamespace, name);
}

void BuildTextManagedClasses()
{
    gTextClasses.characterInfo = FindEngineClass("CharacterInfo");
    // The script Font's entry through which a rebuilt atlas tells the texts drawn with it.
    gTextClasses.invokeTextureRebuilt
        = FindScriptingMethodByNames(kEngineAssembly, kEngineNamespace, "Font", "InvokeTextureRebuilt_Internal");
    gTextClasses.textGenerator = FindEngineClass("TextGenerator");
    gTextClasses.uiCharInfo = FindEngineClass("UICharInfo");
    gTextClasses.uiLineInfo = FindEngineClass("UILineInfo");
    gTextClasses.uiVertex = FindEngineClass("UIVertex");
    gTextClassesBuilt = true;
}

void ClearTextManagedClasses()
{
    // Clearing the flag together with the pointers makes the next request look everything up
    // again.
    gTextClasses = TextManagedClasses();
    gTextClassesBuilt = false;
}
} // namespace

const TextManagedClasses* GetTextManagedClasses()
{
    if (GetScriptingManagerPtr() == nullptr)
        return nullptr;
    // Registers once per process. The flag for a filled table is tested separately, since clearing
    // resets that one alone.
    if (!gTextClassesRegistered)
    {
        gTextClassesRegistered = true;
        RegisterManagedClassTable(&BuildTextManagedClasses, &ClearTextManagedClasses);
    }
    if (!gTextClassesBuilt)
        BuildTextManagedClasses();
    return &gTextClasses;
}
} // namespace TextRenderingPrivate
