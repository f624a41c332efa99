#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"

#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIAbortException.h"
#include "ScriptApi/ImmediateGUI/GUIClip.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISettings.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"
#include "ScriptApi/ImmediateGUI/GUIStyleTable.h"
#include "ScriptApi/ImmediateGUI/GUITargetAttribute.h"
#include "ScriptApi/ImmediateGUI/GUIText.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/SliderLogic.h"
#include "ScriptApi/ImmediateGUI/SliderState.h"

namespace
{
ScriptingClassPtr GUIStyleClass()
{
    return managed::ClassOf<RadirEngine::GUIStyle>();
}
} // namespace

void RegisterImmediateGUI()
{
    using namespace RadirEngine;
    static const managed::ImageDefinition classes = managed::MakeImageDefinition<Event, GUIStyleState,
        Internal_DrawArguments, Internal_DrawWithTextSelectionArguments, GUIStyle, GUIContent, GUISettings,
        GUIStyleTable, GUISkin, ControlStateCache, GUIAbortException, GUITargetAttribute, GUIUtility, GUIClip,
        GUIElement, GUIText, SliderState, SliderLogic>(kEngineScriptImageName);
    AddEngineScriptClasses(classes.classes, classes.classCount);
    SetScriptGUIStyleClassProvider(&GUIStyleClass);
}
