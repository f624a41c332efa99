/*
 * Connects the immediate-mode GUI to the script runtime and takes down its shared state when the
 * runtime ends. RegisterImmediateGUI passes the class list to the engine script image, supplies
 * the callback that yields the GUIStyle class and installs the layout hooks. It also hands over
 * ReleaseProcessObjects, which runs later and clears the static pointers the GUI classes share.
 * Cleanup comes before the clearing, since the pointer is the way to the object.
 */
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"

#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Controls/GUIWindowFunction.h"
#include "ScriptApi/ImmediateGUI/Controls/ScrollViewRecord.h"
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
#include "ScriptApi/ImmediateGUI/Layout/GUILayout.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutEntry.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutOption.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutWindowHost.h"
#include "ScriptApi/ImmediateGUI/Layout/ScrollLayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Layout/WrappedTextEntry.h"
#include "ScriptApi/ImmediateGUI/SliderLogic.h"
#include "ScriptApi/ImmediateGUI/SliderState.h"

namespace
{
ScriptingClassPtr GUIStyleClass()
{
    return managed::ClassOf<RadirEngine::GUIStyle>();
}

// RegisterManagedClassTable takes two callbacks, and this one has nothing to add, since the
// classes go in through AddEngineScriptClasses.
void NoClassTable() { }

// The process-long objects hold native records that no collection frees: with the runtime's end
// they go (the GUI states never free an event they do not own).
void ReleaseProcessObjects()
{
    using namespace RadirEngine;
    if (Event::s_MasterEvent != nullptr)
        Event::s_MasterEvent->Cleanup();
    Event::s_MasterEvent = nullptr;
    Event::s_CurrentEvent = nullptr;
    // Walks the addresses of the pointers, not their values, so that the shared variables
    // themselves end up null. A style that was not created yet is skipped.
    for (GUIStyle** style : {&GUIStyle::s_NoStyle, &GUISkin::s_ErrorStyle, &GUILayoutUtility::s_SpacerStyle})
    {
        if (*style != nullptr)
            (*style)->Cleanup();
        *style = nullptr;
    }
    // These are dropped without a Cleanup call. The layout maps and the selection are rebuilt by
    // GUILayoutUtility::EnsureMaps if the layout is used again.
    GUISkin::s_Current = nullptr;
    ControlStateCache::s_States = nullptr;
    GUILayoutUtility::storedLayouts = nullptr;
    GUILayoutUtility::storedWindowLayouts = nullptr;
    GUILayoutUtility::current = nullptr;
    GUI::currentSkin = nullptr;
    GUI::scrollViewStack = nullptr;
}
} // namespace

void RegisterImmediateGUI()
{
    using namespace RadirEngine;
    // Static, so the array passed on below outlives this call and is built once however often
    // registration runs.
    static const managed::ImageDefinition classes
        = managed::MakeImageDefinition<Event, GUIStyleState, Internal_DrawArguments,
            Internal_DrawWithTextSelectionArguments, GUIStyle, GUIContent, GUISettings, GUIStyleTable, GUISkin,
            ControlStateCache, GUIAbortException, GUITargetAttribute, GUIUtility, GUIClip, GUIElement, GUIText,
            SliderState, SliderLogic, LayoutOption, LayoutEntry, LayoutGroup, ScrollLayoutGroup, WrappedTextEntry,
            LayoutCache, GUILayoutUtility, ScrollViewRecord, GUI, GUIWindowFunction, LayoutWindowHost, GUILayout>(
            kEngineScriptImageName);
    AddEngineScriptClasses(classes.classes, classes.classCount);
    SetScriptGUIStyleClassProvider(&GUIStyleClass);
    GUILayoutUtility::InstallLayoutHooks();
    // A second call repeats the steps above but must not register the release callback again.
    static bool releaseRegistered = false;
    if (!releaseRegistered)
        RegisterManagedClassTable(&NoClassTable, &ReleaseProcessObjects);
    releaseRegistered = true;
}
