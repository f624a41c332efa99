/*
 * Ties the GUI to the engine: publishes the module object, points the player loop's input and
 * repaint hooks at the registry, and runs a single behaviour's GUI method between the native and
 * script begin and end calls. DoGUI works on the event held in the display's state, so that event
 * has to be in place first, and its type afterwards tells whether it was used. The module and the
 * registry are globals that live from creation to clean-up; the hooks and the registration do
 * nothing while the registry is null.
 */
#include "Runtime/IMGUI/IMGUIModule.h"

#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIObjects.h"
#include "Runtime/IMGUI/GUIStyleText.h"
#include "Runtime/IMGUI/IMGUIClassTable.h"
#include "Runtime/IMGUI/OnGUIRegistry.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"

namespace
{
IMGUIModule* gModule = nullptr;
OnGUIRegistry* gRegistry = nullptr;

void ProcessQueuedGUIEvents()
{
    if (gRegistry != nullptr)
        gRegistry->ProcessQueuedEvents();
}

void RepaintDisplayGUI(int displayIndex)
{
    if (gRegistry != nullptr)
        gRegistry->RepaintDisplay(displayIndex);
}

void InvokeBeginGUI(int skinMode, int instanceID, int layout)
{
    const IMGUIClassTable& table = GetIMGUIClassTable();
    if (table.beginGUI == nullptr)
        return;
    ScriptingInvocation call(table.beginGUI);
    call.arguments.AddInt(skinMode);
    call.arguments.AddInt(instanceID);
    call.arguments.AddInt(layout);
    ScriptingExceptionPtr exception = nullptr;
    // A throw lands in the local and goes no further, so the behaviour's own method still runs.
    call.Invoke(&exception);
}

void InvokeEndGUI(int layout)
{
    const IMGUIClassTable& table = GetIMGUIClassTable();
    if (table.endGUI == nullptr)
        return;
    ScriptingInvocation call(table.endGUI);
    call.arguments.AddInt(layout);
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
}
} // namespace

bool IMGUIModule::DoGUI(int displayIndex, BehaviourControlIds& ids, int layout, int skinMode, ScriptingMethodPtr method,
    ScriptingClassPtr, int instanceID)
{
    if (!IsValidGUIDisplay(displayIndex))
        return false;
    ScriptingObjectPtr instance = GetManagedWrapperForInstanceID(instanceID);
    if (instance == nullptr)
        return false;
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    GUIEvent& event = state.GetEvent();
    // The steps nest: clip pass, native behaviour state, script begin, then the method. A normal
    // return closes them in reverse order.
    state.clipStack.BeginPass(event);
    state.BeginBehaviourGUI(ids);
    InvokeBeginGUI(skinMode, instanceID, layout);
    ScriptingInvocationNoArgs call(method);
    call.object = instance;
    call.objectInstanceIDContextForException = instanceID;
    // Logging waits until the exit-GUI signal has been told apart from a real error.
    call.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
    if (exception != nullptr)
    {
        // The exit-GUI signal ends the pass quietly; the stack is emptied without the balance
        // messages either way, and the native end keeps the GUI depth balanced.
        const bool exitSignal = EndGUIFromException(exception);
        state.clipStack.Clear();
        state.EndBehaviourGUI();
        if (!exitSignal)
        {
            LogScriptingException(exception, instanceID, nullptr);
            // Reported as not used even if the method had used the event before it threw; the
            // event's type still shows that.
            return false;
        }
        return event.type == kGUIUsed;
    }
    InvokeEndGUI(layout);
    state.EndBehaviourGUI();
    state.clipStack.EndPass(event);
    return event.type == kGUIUsed;
}

void IMGUIModule::RegisterOnGUIBehaviour(ListNode<MonoBehaviour>& node)
{
    if (gRegistry != nullptr)
        gRegistry->Register(node);
}

ScriptingClassPtr IMGUIModule::GetGUIStyleClass()
{
    return GetIMGUIClassTable().guiStyle;
}

int IMGUIModule::GetOnGUIDisplayMask(ScriptingClassPtr scriptClass)
{
    const IMGUIClassTable& table = GetIMGUIClassTable();
    if (table.getGUITargetAttrValue == nullptr || scriptClass == nullptr)
        return 1;
    ScriptingInvocation call(table.getGUITargetAttrValue);
    call.arguments.AddObject(ScriptingClassGetSystemType(scriptClass));
    call.arguments.AddString("OnGUI");
    call.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    const int mask = call.InvokeInt(&exception);
    // Bit n stands for display n, so the fallback of 1 means display 0 only. A throw and the
    // answer -1 both take it, while a mask of 5 passes through and selects displays 0 and 2.
    return exception != nullptr || mask == -1 ? 1 : mask;
}

BehaviourControlIds* IMGUIModule::CreateBehaviourControlIds()
{
    return NewGUIObject<BehaviourControlIds>();
}

void IMGUIModule::DestroyBehaviourControlIds(BehaviourControlIds* ids)
{
    DeleteGUIObject(ids);
}

void CreateIMGUIModule()
{
    if (gModule != nullptr)
        return;
    gModule = NewGUIObject<IMGUIModule>();
    SetIIMGUI(gModule);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.GUIInputEvents = &ProcessQueuedGUIEvents;
    hooks.GUIRenderDisplay = &RepaintDisplayGUI;
    gRegistry = NewGUIObject<OnGUIRegistry>();
    CreateGUIStates();
}

void DestroyIMGUIModule()
{
    if (gModule == nullptr)
        return;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // A hook is cleared only while it still holds this module's function, so one installed by
    // someone else in the meantime survives.
    if (hooks.GUIInputEvents == &ProcessQueuedGUIEvents)
        hooks.GUIInputEvents = nullptr;
    if (hooks.GUIRenderDisplay == &RepaintDisplayGUI)
        hooks.GUIRenderDisplay = nullptr;
    DestroyGUIStates();
    ResetGUIStyleFonts();
    DeleteGUIObject(gRegistry);
    // The loop functions test this pointer, so a late call finds null and returns.
    gRegistry = nullptr;
    DeleteGUIObject(gModule);
    gModule = nullptr;
    SetIIMGUI(nullptr);
}

OnGUIRegistry* GetOnGUIRegistry()
{
    return gRegistry;
}
