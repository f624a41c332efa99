/*
 * Keeps the windows that scripts declare and runs their functions around a GUI layer. PreLayer
 * comes first and gives an input event to one target window; DeclareWindow then records each
 * window's rectangle, colours, matrix and script objects; PostLayer runs the windows for layout
 * and repaint. The list is kept sorted with the front window first, and hit testing, painting
 * order and focus rely on that. RunWindow sets up the recorded state for one window, and its
 * callers restore the colours and matrix.
 */
#include "Runtime/IMGUI/GUIWindowList.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIObjects.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/IMGUIClassTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Player/GUIEvent.h"

#include <algorithm>

namespace
{
// The right and bottom edges are outside, so of two rectangles that touch only one contains a
// point on the shared edge.
bool RectContains(const Rectf& r, Vector2f p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// What a window step changes on the state and gives back.
struct SavedGUIState
{
    explicit SavedGUIState(DisplayGUIState& state)
        : matrix(state.clipStack.GetMatrix())
        , color(state.pass.color)
        , backgroundColor(state.pass.backgroundColor)
        , contentColor(state.pass.contentColor)
        , enabled(state.pass.enabled)
    {
    }
    void Restore(DisplayGUIState& state) const
    {
        // Setting the matrix also brings the event's mouse position into that frame, so the
        // state's own event has to be passed here.
        state.clipStack.SetMatrix(state.GetEvent(), matrix);
        state.pass.color = color;
        state.pass.backgroundColor = backgroundColor;
        state.pass.contentColor = contentColor;
        state.pass.enabled = enabled;
    }
    Matrix4x4f matrix;
    ColorRGBAf color, backgroundColor, contentColor;
    int32_t enabled;
};

ScriptingGCHandle HoldObject(ScriptingObjectPtr object)
{
    // The handle keeps the object alive between the declaration and the later run of the window; 0
    // stands for null, and HeldObject reads it back the same way.
    return object != nullptr ? ScriptingGCHandleNewPinned(object) : 0;
}

ScriptingObjectPtr HeldObject(ScriptingGCHandle handle)
{
    return handle != 0 ? ScriptingGCHandleGetTarget(handle) : nullptr;
}
} // namespace

void GUIWindowRecord::ReleaseHandles()
{
    for (ScriptingGCHandle* handle : {&function, &skin, &style})
    {
        // Zeroing the handle lets this be called again without freeing anything twice.
        if (*handle != 0)
            ScriptingGCHandleFree(*handle);
        *handle = 0;
    }
}

GUIWindowList::~GUIWindowList()
{
    for (GUIWindowRecord* window : m_Windows)
    {
        window->ReleaseHandles();
        DeleteGUIObject(window);
    }
}

Rectf GUIWindowList::DeclareWindow(DisplayGUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function,
    const GUIContentData* title, ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect)
{
    if (state.windows == nullptr)
        state.windows = NewGUIObject<GUIWindowList>();
    GUIWindowList& list = *state.windows;
    if (list.currentWindow != nullptr)
    {
        RADIR_LOG_ERROR("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a "
                        "OnGUI code path.");
        return Rectf();
    }
    GUIWindowRecord* window = list.FindWindow(id);
    if (window == nullptr)
    {
        window = NewGUIObject<GUIWindowRecord>();
        window->id = id;
        list.m_Windows.push_back(window);
        list.needsSort = true;
    }
    // A rectangle set by MoveWindow wins over the declared one once. If a window moved from x 10
    // to 30 and the script still passes 10, it gets 30 back and can pass that next time.
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    // A window is declared again on each pass, so the handles of the previous declaration go
    // before new ones are taken.
    window->ReleaseHandles();
    window->title = title != nullptr ? *title : GUIContentData {};
    window->function = HoldObject(function);
    window->skin = HoldObject(skin);
    window->style = HoldObject(style);
    window->used = true;
    window->enabled = state.pass.enabled != 0;
    window->color = state.pass.color;
    window->backgroundColor = state.pass.backgroundColor;
    window->contentColor = state.pass.contentColor;
    window->matrix = state.clipStack.GetMatrix();
    window->forceRect = forceRect ? 1 : 0;
    return window->rect;
}

GUIWindowRecord* GUIWindowList::FindWindow(int32_t id) const
{
    for (GUIWindowRecord* window : m_Windows)
        if (window->id == id)
            return window;
    return nullptr;
}

Rectf GUIWindowList::GetWindowRect(int32_t id) const
{
    const GUIWindowRecord* window = FindWindow(id);
    return window != nullptr ? window->rect : Rectf();
}

void GUIWindowList::MoveWindow(int32_t id, const Rectf& rect)
{
    GUIWindowRecord* window = FindWindow(id);
    if (window == nullptr)
        return;
    const Rectf& r = window->rect;
    // An unchanged rectangle must not set the moved flag, or the next declared rectangle would be
    // ignored.
    if (r.x == rect.x && r.y == rect.y && r.width == rect.width && r.height == rect.height)
        return;
    window->rect = rect;
    window->moved = true;
}

// Windows that tie (new or clicked ones, at -1) come out latest-declared first.
void GUIWindowList::Sort()
{
    // Numbered windows have distinct depths, so the reversal only affects ties. With A, B, C at 0,
    // 1, 2 and C clicked to -1, the order becomes C, A, B, renumbered 0, 1, 2, which leaves -1
    // free for the next click.
    std::reverse(m_Windows.begin(), m_Windows.end());
    std::stable_sort(m_Windows.begin(), m_Windows.end(),
        [](const GUIWindowRecord* a, const GUIWindowRecord* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->depth = int32_t(i);
    needsSort = false;
}

void GUIWindowList::ReleaseHandles()
{
    for (GUIWindowRecord* window : m_Windows)
        window->ReleaseHandles();
}

// The mouse is taken into each window's own frame through the matrix it was declared with.
GUIWindowRecord* GUIWindowList::FindWindowUnderMouse(DisplayGUIState& state)
{
    // The matrix changes work on a copy, so the real event keeps its mouse position. The first hit
    // is the front window because the list is sorted.
    GUIEvent probe(state.GetEvent());
    const Matrix4x4f saved = state.clipStack.GetMatrix();
    GUIWindowRecord* hit = nullptr;
    for (GUIWindowRecord* window : m_Windows)
    {
        state.clipStack.SetMatrix(probe, window->matrix);
        if (RectContains(window->rect, probe.position))
        {
            hit = window;
            break;
        }
    }
    state.clipStack.SetMatrix(probe, saved);
    return hit;
}

GUIWindowRecord* GUIWindowList::ChooseTarget(DisplayGUIState& state)
{
    switch (state.GetEvent().type)
    {
    case kGUIMouseDown:
    {
        // Focus is dropped before the search, so a press outside the windows leaves none focused.
        focusedWindow = -1;
        GUIWindowRecord* target = FindWindowUnderMouse(state);
        if (target != nullptr)
        {
            target->depth = -1;
            focusedWindow = target->id;
            Sort();
        }
        return target;
    }
    case kGUIMouseUp:
    case kGUIMouseMove:
    case kGUIMouseDrag:
        // While a control holds the mouse, its drag and release go to the focused window even when
        // the pointer has left it.
        return state.shared->hotControl == 0 ? FindWindowUnderMouse(state) : FindWindow(focusedWindow);
    case kGUIScrollWheel:
    case kGUIDragUpdated:
    case kGUIDragPerform:
    case kGUIDragExited:
        return FindWindowUnderMouse(state);
    default:
        return FindWindow(focusedWindow);
    }
}

void GUIWindowList::PreLayer(DisplayGUIState& state, bool setUpClip)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const SavedGUIState saved(state);
    if (setUpClip)
        state.clipStack.BeginPass(state.GetEvent());
    if (list->needsSort)
        list->Sort();
    const int32_t type = state.GetEvent().type;
    GUIWindowRecord* target = nullptr;
    if (type == kGUIRepaint)
    {
        // Layers behind a window show no hover where it covers the mouse.
        state.shared->hoverAllowed = list->FindWindowUnderMouse(state) == nullptr ? 1 : 0;
        return;
    }
    if (type == kGUILayout)
    {
        // Declarations during the layer set the flag again, and PostLayer removes the windows
        // where it is still false.
        for (GUIWindowRecord* window : list->m_Windows)
            window->used = false;
    }
    else
        target = list->ChooseTarget(state);
    // The function handle comes from the declaration in the layout pass before this event, which
    // is why PostLayer keeps the handles after a layout.
    if (target != nullptr && target->function != 0)
        list->RunWindow(*target, state);
    saved.Restore(state);
    if (setUpClip)
        state.clipStack.EndPass(state.GetEvent());
}

void GUIWindowList::RemoveUndeclared()
{
    // Going backwards, an erase shifts only entries that were already visited.
    for (size_t i = m_Windows.size(); i-- > 0;)
    {
        if (m_Windows[i]->used)
            continue;
        m_Windows[i]->ReleaseHandles();
        DeleteGUIObject(m_Windows[i]);
        m_Windows.erase(m_Windows.begin() + std::ptrdiff_t(i));
        needsSort = true;
    }
    if (FindWindow(focusedWindow) == nullptr)
        focusedWindow = -1;
    if (needsSort)
        Sort();
}

void GUIWindowList::PostLayer(DisplayGUIState& state)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const SavedGUIState saved(state);
    const int32_t type = state.GetEvent().type;
    if (type == kGUIRepaint)
    {
        GUIWindowRecord* under = list->FindWindowUnderMouse(state);
        // Painting runs from the back to the front so that nearer windows cover farther ones. Only
        // the window under the mouse may show hover, and the flag is set back to 1 afterwards.
        for (size_t i = list->m_Windows.size(); i-- > 0;)
        {
            state.shared->hoverAllowed = list->m_Windows[i] == under ? 1 : 0;
            if (list->m_Windows[i]->function != 0)
                list->RunWindow(*list->m_Windows[i], state);
        }
        state.shared->hoverAllowed = 1;
    }
    else if (type == kGUILayout)
    {
        list->RemoveUndeclared();
        for (size_t i = 0; i < list->m_Windows.size(); ++i)
            if (list->m_Windows[i]->function != 0)
                list->RunWindow(*list->m_Windows[i], state);
    }
    saved.Restore(state);
    // The event proper follows a layout pass and runs the functions again.
    if (type != kGUILayout)
        list->ReleaseHandles();
}

void GUIWindowList::RunWindow(GUIWindowRecord& window, DisplayGUIState& state)
{
    GUIEvent& event = state.GetEvent();
    const int32_t focusAllowedBefore = state.pass.keyboardFocusAllowed;
    state.pass.color = window.color;
    state.pass.backgroundColor = window.backgroundColor;
    state.pass.contentColor = window.contentColor;
    state.pass.enabled = window.enabled ? 1 : 0;
    // This has to come before the mouse test below, which needs the event position in the window's
    // own frame.
    state.clipStack.SetMatrix(event, window.matrix);
    // While this is set, DeclareWindow refuses nested windows.
    currentWindow = &window;
    const bool repaint = event.type == kGUIRepaint;
    const bool mouseOver = RectContains(window.rect, event.position);
    if (repaint && mouseOver)
        state.mouseUsed = 1;
    // The frame uses the window's rectangle in the outer coordinates, so it is drawn before the
    // clip is pushed.
    if (repaint)
        DrawWindowFrame(state, window, mouseOver, window.id == focusedWindow);
    state.clipStack.Push(event, window.rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    BehaviourControlIds* outerIds = state.currentIds;
    state.BeginBehaviourGUI(window.controlIds);
    state.pass.keyboardFocusAllowed = window.id == focusedWindow ? 1 : 0;
    const IMGUIClassTable& table = GetIMGUIClassTable();
    if (table.callWindowDelegate != nullptr)
    {
        ScriptingInvocation call(table.callWindowDelegate);
        call.logException = false;
        call.arguments.AddObject(HeldObject(window.function));
        call.arguments.AddInt(window.id);
        call.arguments.AddObject(HeldObject(window.skin));
        call.arguments.AddInt(window.forceRect);
        call.arguments.AddFloat(window.rect.width);
        call.arguments.AddFloat(window.rect.height);
        call.arguments.AddObject(HeldObject(window.style));
        ScriptingExceptionPtr exception = nullptr;
        call.Invoke(&exception);
        // An exception that merely ends the GUI is not logged. Either way control goes on to the
        // lines below, so the ids, clip and focus flag are unwound even when the script fails.
        if (exception != nullptr && !EndGUIFromException(exception))
            LogScriptingException(exception, 0, nullptr);
    }
    state.EndBehaviourGUI();
    state.currentIds = outerIds;
    state.clipStack.Pop(event);
    currentWindow = nullptr;
    state.pass.keyboardFocusAllowed = focusAllowedBefore;
}
