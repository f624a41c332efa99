#pragma once

// The internal calls of the GUI's script classes (Event, GUI, GUILayoutUtility, GUISettings,
// GUIStyleState, GUIStyle, GUIUtility, GUIClip), 102 names.
void RegisterIMGUIBindingCalls();
