/*
 * Caches the managed classes and methods that the native GUI calls into, so callers share one set
 * of lookups. The first request registers the build and clear functions with the managed class
 * table and then fills the struct itself; later requests return the same global. Clearing puts the
 * nulls back and lowers the built flag, which makes the next request look the names up again.
 */
#include "Runtime/IMGUI/IMGUIClassTable.h"

#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingInvocation.h"

namespace
{
constexpr const char* kAssembly = "RadirEngine.dll";
constexpr const char* kNamespace = "RadirEngine";

IMGUIClassTable gTable;
bool gBuilt = false;

// Silent lookups: the GUI's script classes are not in the script library yet, and a player
// without them must run without errors.
void BuildIMGUIClassTable()
{
    gTable.makeMasterEventCurrent
        = FindScriptingMethodByNames(kAssembly, kNamespace, "Event", "Internal_MakeMasterEventCurrent");
    gTable.callWindowDelegate = FindScriptingMethodByNames(kAssembly, kNamespace, "GUI", "CallWindowDelegate");
    gTable.guiSkin = FindScriptingClass(kAssembly, kNamespace, "GUISkin");
    gTable.guiStyle = FindScriptingClass(kAssembly, kNamespace, "GUIStyle");
    gTable.getGUITargetAttrValue
        = FindScriptingMethodByNames(kAssembly, kNamespace, "GUITargetAttribute", "GetGUITargetAttrValue");
    gTable.endGUIFromException = FindScriptingMethodByNames(kAssembly, kNamespace, "GUIUtility", "EndGUIFromException");
    gTable.beginGUI = FindScriptingMethodByNames(kAssembly, kNamespace, "GUIUtility", "BeginGUI");
    gTable.endGUI = FindScriptingMethodByNames(kAssembly, kNamespace, "GUIUtility", "EndGUI");
    gTable.sliderState = FindScriptingClass(kAssembly, kNamespace, "SliderState");
    // Set even when lookups came back null, so a missing class is not searched for again on each
    // request.
    gBuilt = true;
}

void ClearIMGUIClassTable()
{
    gTable = IMGUIClassTable {};
    gBuilt = false;
}
} // namespace

const IMGUIClassTable& GetIMGUIClassTable()
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        RegisterManagedClassTable(&BuildIMGUIClassTable, &ClearIMGUIClassTable);
    }
    if (!gBuilt)
        BuildIMGUIClassTable();
    return gTable;
}

bool EndGUIFromException(ScriptingExceptionPtr exception)
{
    const IMGUIClassTable& table = GetIMGUIClassTable();
    if (table.endGUIFromException == nullptr)
        return false;
    ScriptingInvocation call(table.endGUIFromException);
    // DoGUI logs the original exception itself when the answer is false.
    call.logException = false;
    call.arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
    ScriptingExceptionPtr thrown = nullptr;
    const bool handled = call.InvokeBoolean(&thrown);
    // A missing method, a throw and a plain false give the caller the same answer, so the
    // exception then counts as a real error.
    return thrown == nullptr && handled;
}
