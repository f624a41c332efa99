/*
 * Opens and closes each GUI pass and wraps the native calls for control IDs, focus, the clipboard
 * and scaling. BeginGUI records the skin mode and owner, applies the default skin and prepares
 * layout before the GUI code runs. A pass that ends normally goes through EndGUI, and one stopped
 * by an exception is offered to EndGUIFromException. Layout is reached through a table of hooks,
 * each tested for null before it is called, so a pass also works with none installed.
 */
#include "ScriptApi/ImmediateGUI/GUIUtility.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIAbortException.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"

namespace RadirEngine
{
namespace
{
// The layoutKind values that FinishPass acts on. With any other value, a Layout event ends without
// either layout hook being run.
constexpr int32_t kPerformLayout = 1;
constexpr int32_t kLayoutToScreen = 2;

void SetGUIChanged(bool changed)
{
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.GUI::set_changed(System.Boolean)")(changed);
}

bool IsAbort(const managed::Exception* exception)
{
    // Compares the exact class, so a type derived from the abort exception doesn't count. Null
    // gives false, which lets callers pass an innerException unchecked.
    return exception != nullptr && exception->GetClass() == managed::ClassOf<GUIAbortException>();
}

// The rest of a pass's end, before the exit call that must run whatever happens here.
void FinishPass(int32_t layoutKind)
{
    GUIUtility::LayoutHooks& hooks = GUIUtility::GetLayoutHooks();
    Event* current = Event::GetCurrent();
    // Layout is computed only when the pass was for a Layout event; for other events both hooks
    // are skipped.
    if (current != nullptr && current->get_type() == Event::kLayout)
    {
        if (layoutKind == kPerformLayout && hooks.performLayout != nullptr)
            hooks.performLayout();
        else if (layoutKind == kLayoutToScreen && hooks.layoutToScreen != nullptr)
            hooks.layoutToScreen();
    }
    // Runs for every kind of event and uses the owner that BeginGUI stored, so BeginGUI must have
    // come first.
    if (hooks.selectLayoutCache != nullptr)
        hooks.selectLayoutCache(GUIUtility::s_OwnerInstanceID, false);
    GUIContent::ClearSharedTemps();
}
} // namespace

GUIUtility::LayoutHooks& GUIUtility::GetLayoutHooks()
{
    // A function-local static is built on first use, so hooks can be installed during static
    // initialisation whatever the order of the sources.
    static LayoutHooks hooks;
    return hooks;
}

int32_t GUIUtility::GetControlID(int32_t hint, int32_t focus)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t, int32_t),
        "RadirEngine.GUIUtility::GetControlID(System.Int32,RadirEngine.FocusType)")(hint, focus);
}

int32_t GUIUtility::GetControlIDForRect(int32_t hint, int32_t focus, Rect position)
{
    // The native form takes the rectangle by address. It points at this function's own copy, so it
    // is good only during the call.
    return RADIR_INTERNAL_CALL(int32_t(*)(int32_t, int32_t, Rect*),
        "RadirEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,RadirEngine.FocusType,"
        "RadirEngine.Rect&)")(hint, focus, &position);
}

int32_t GUIUtility::GetHotControl()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.GUIUtility::Internal_GetHotControl()")();
}

void GUIUtility::SetHotControl(int32_t id)
{
    RADIR_INTERNAL_CALL(void (*)(int32_t), "RadirEngine.GUIUtility::Internal_SetHotControl(System.Int32)")(id);
}

int32_t GUIUtility::get_keyboardControl()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.GUIUtility::get_keyboardControl()")();
}

managed::Object* GUIUtility::StateObjectForControl(managed::SystemType* type, int32_t controlID)
{
    return ControlStateCache::GetOrCreate(type, controlID);
}

GUISkin* GUIUtility::GetDefaultSkin()
{
    // Uses the mode stored by the latest BeginGUI, so the answer can change from one pass to the
    // next.
    return RADIR_INTERNAL_CALL(GUISkin * (*)(int32_t), "RadirEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)")(
        s_SkinMode);
}

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useLayout)
{
    // Both values are stored before the skin is applied, since GetDefaultSkin reads s_SkinMode to
    // choose the default.
    s_SkinMode = skinMode;
    s_OwnerInstanceID = instanceID;
    // Setting no skin selects the default one.
    GUI::ApplySkin(nullptr);
    LayoutHooks& hooks = GetLayoutHooks();
    // With useLayout at 0 neither hook runs. Otherwise the owner's cache is selected first, so
    // that beginLayout works on the right one.
    if (useLayout != 0)
    {
        if (hooks.selectLayoutCache != nullptr)
            hooks.selectLayoutCache(instanceID, false);
        if (hooks.beginLayout != nullptr)
            hooks.beginLayout(instanceID);
    }
    // Clears the flag left by earlier passes, so a change seen later belongs to this one.
    SetGUIChanged(false);
}

void GUIUtility::EndGUI(int32_t layoutKind)
{
    // FinishPass calls out through hooks that may throw, and the native pass must be exited even
    // then.
    try
    {
        FinishPass(layoutKind);
    }
    catch (...)
    {
        // The exit runs once on either path: here before the rethrow, which passes on the same
        // exception, or below after a normal finish.
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}

// True means the exception was only a request to stop the pass, which has now been closed. False,
// also given for null, means the pass was not exited here and the caller still has the exception
// to deal with.
bool GUIUtility::EndGUIFromException(managed::Exception* exception)
{
    if (exception == nullptr)
        return false;
    // Looks one level down as well, for an abort that was wrapped on its way out. An abort inside
    // two wrappers is not recognised and gives false.
    if (!IsAbort(exception) && !IsAbort(exception->innerException))
        return false;
    // Goes straight to the exit without FinishPass, so no layout hook runs for an aborted pass.
    Internal_ExitGUI();
    return true;
}

void GUIUtility::RequireInsideOnGUI()
{
    // A depth of 0 means that no pass is open. Nested passes, at depth 2 and beyond, are accepted
    // like the first.
    if (Internal_GetGUIDepth() <= 0)
        managed::RaiseArgument("You can only call GUI functions from inside OnGUI.");
}

float GUIUtility::GetPixelsPerPoint()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.GUIUtility::Internal_GetPixelsPerPoint()")();
}

managed::String* GUIUtility::get_systemCopyBuffer()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(), "RadirEngine.GUIUtility::get_systemCopyBuffer()")();
}

void GUIUtility::set_systemCopyBuffer(managed::String* text)
{
    RADIR_INTERNAL_CALL(void (*)(managed::String*), "RadirEngine.GUIUtility::set_systemCopyBuffer(System.String)")
    (text);
}

void GUIUtility::set_mouseUsed(bool used)
{
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.GUIUtility::set_mouseUsed(System.Boolean)")(used);
}

void GUIUtility::Internal_ExitGUI()
{
    RADIR_INTERNAL_CALL(void (*)(), "RadirEngine.GUIUtility::Internal_ExitGUI()")();
}

int32_t GUIUtility::Internal_GetGUIDepth()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.GUIUtility::Internal_GetGUIDepth()")();
}

RADIR_MANAGED_CLASS(GUIUtility, managed::Object, "RadirEngine", "GUIUtility")
{
    // Registers the address of the C++ static, so the managed field and BeginGUI share one piece
    // of storage.
    builder.AddStaticField("skinMode", &GUIUtility::s_SkinMode).Private();
    builder.AddStaticField("ownerInstanceId", &GUIUtility::s_OwnerInstanceID).Private();
    RADIR_METHOD(GetControlID);
    // Both overloads carry the same managed name and differ in their parameters. The C++ names
    // differ, so this one has to give its managed name explicitly.
    RADIR_METHOD_AS("GetControlID", &GUIUtility::GetControlIDForRect);
    RADIR_METHOD(get_hotControl);
    RADIR_METHOD(set_hotControl);
    RADIR_METHOD(get_keyboardControl);
    RADIR_METHOD(StateObjectForControl);
    RADIR_METHOD(GetDefaultSkin).Private();
    RADIR_METHOD(BeginGUI).Private();
    RADIR_METHOD(EndGUI).Private();
    RADIR_METHOD(EndGUIFromException).Private();
    RADIR_METHOD(RequireInsideOnGUI).Private();
    RADIR_METHOD(GetPixelsPerPoint);
    RADIR_METHOD(get_systemCopyBuffer);
    RADIR_METHOD(set_systemCopyBuffer);
    RADIR_METHOD(set_mouseUsed);
    RADIR_METHOD(Internal_ExitGUI).Private();
    RADIR_METHOD(Internal_GetGUIDepth).Private();
}
} // namespace RadirEngine
