/*
 * Runs a window's contents inside a layout group. During the layout event it configures the
 * current top-level group from the stored rectangle, options and style; for other events it
 * rewinds that group so the same calls fetch their entries again. The user's function runs last in
 * both cases, because its controls need the group ready.
 */
#include "ScriptApi/ImmediateGUI/Layout/LayoutWindowHost.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/Controls/GUIWindowFunction.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"

namespace RadirEngine
{
// The content argument is accepted but not stored.
void LayoutWindowHost::Construct(
    GUIWindowFunction* function, Rect rect, GUIContent*, LayoutOptions* windowOptions, GUIStyle* windowStyle)
{
    windowFunction = function;
    screenRect = rect;
    options = windowOptions;
    style = windowStyle;
}

LayoutWindowHost* LayoutWindowHost::Make(
    GUIWindowFunction* function, Rect rect, GUIContent* content, LayoutOptions* windowOptions, GUIStyle* windowStyle)
{
    auto* host = static_cast<LayoutWindowHost*>(managed::NewObject(managed::ClassOf<LayoutWindowHost>()));
    if (host == nullptr)
        managed::RaiseOutOfMemory();
    host->Construct(function, rect, content, windowOptions, windowStyle);
    return host;
}

// The method is looked up on the first call and kept for all hosts, which works because the class
// is sealed. The binding is unchecked, so RunWindow must keep the delegate's signature of one
// window id.
GUIWindowFunction* LayoutWindowHost::AsWindowFunction()
{
    static const managed::Method* run = GetClass()->FindMethod("RunWindow", 1, managed::kSearchInstanceOnly);
    return static_cast<GUIWindowFunction*>(
        managed::BindDelegateUnchecked(managed::ClassOf<GUIWindowFunction>(), this, run));
}

void LayoutWindowHost::RunWindow(int32_t windowID)
{
    LayoutGroup* group = GUILayoutUtility::Current().topLevel;
    Event* current = Event::GetCurrent();
    if (current == nullptr)
        managed::RaiseNullReference();
    if (current->get_type() == Event::kLayout)
    {
        // Controls inside the window are placed from 0, while the group itself keeps the window's
        // rectangle.
        group->resetCoords = true;
        group->rect = screenRect;
        if (options != nullptr)
            LayoutEntry::ApplyLayoutOptionsOf(group, options);
        group->isWindow = true;
        group->windowId = windowID;
        // After the options, so the style's stretch flags override stretch options.
        group->style = style;
        LayoutEntry::ApplyStyleOf(group, style);
    }
    else
    {
        group->RewindCursor();
    }
    // Checked only after the group is set up, so a missing function raises with the group already
    // changed.
    if (windowFunction == nullptr)
        managed::RaiseNullReference();
    windowFunction->Invoke(windowID);
}

RADIR_MANAGED_CLASS(LayoutWindowHost, managed::Object, "RadirEngine", "LayoutWindowHost")
{
    builder.Sealed();
    RADIR_FIELD(windowFunction);
    RADIR_FIELD(screenRect);
    RADIR_FIELD(options);
    RADIR_FIELD(style);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(RunWindow);
}
} // namespace RadirEngine
