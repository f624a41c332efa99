#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The managed classes and methods of the GUI's script side, looked up in "RadirEngine.dll",
// namespace "RadirEngine", on first use and again whenever the managed classes are bound anew. A
// missing entry stays null and its call is skipped.
struct IMGUIClassTable
{
    ScriptingMethodPtr makeMasterEventCurrent = nullptr; // Event.Internal_MakeMasterEventCurrent
    ScriptingMethodPtr callWindowDelegate = nullptr; // GUI.CallWindowDelegate
    ScriptingClassPtr guiSkin = nullptr; // GUISkin
    ScriptingClassPtr guiStyle = nullptr; // GUIStyle
    ScriptingMethodPtr getGUITargetAttrValue = nullptr; // GUITargetAttribute.GetGUITargetAttrValue
    ScriptingMethodPtr endGUIFromException = nullptr; // GUIUtility.EndGUIFromException
    ScriptingMethodPtr beginGUI = nullptr; // GUIUtility.BeginGUI
    ScriptingMethodPtr endGUI = nullptr; // GUIUtility.EndGUI
    ScriptingClassPtr sliderState = nullptr; // SliderState
};

const IMGUIClassTable& GetIMGUIClassTable();

// Hands the exception to the script side, which answers true for its own exit-GUI signal. False
// when it did not answer true or threw itself.
bool EndGUIFromException(ScriptingExceptionPtr exception);
