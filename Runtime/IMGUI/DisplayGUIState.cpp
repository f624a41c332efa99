/*
 * Keeps a GUI state for each display plus one shared block, and decides which id and event type a
 * control gets. CreateGUIStates must come before the getters, which dereference the pointers
 * unchecked; a stack of display indices then selects the current state. Within a display,
 * BeginBehaviourGUI installs the id list that GetControlID uses until EndBehaviourGUI clears it.
 */
#include "Runtime/IMGUI/DisplayGUIState.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIObjects.h"
#include "Runtime/Player/GUIEvent.h"

namespace
{
constexpr int kDisplayStackCapacity = 128;

DisplayGUIState* gDisplayStates[kGUIDisplayCount] = {};
SharedGUIState* gSharedState = nullptr;
int32_t gDisplayStack[kDisplayStackCapacity];
int gDisplayStackTop = -1;

bool IsMouseEventPlacedByMouse(int32_t type)
{
    return type == kGUIMouseDown || type == kGUIMouseUp || type == kGUIDragUpdated || type == kGUIDragPerform
        || type == kGUIContextClick;
}
} // namespace

DisplayGUIState::DisplayGUIState(int32_t index, SharedGUIState& sharedState)
    : shared(&sharedState)
    , displayIndex(index)
    , m_CurrentEvent(NewGUIObject<GUIEvent>(index))
{
}

DisplayGUIState::~DisplayGUIState()
{
    if (m_OwnsEvent)
        DeleteGUIObject(m_CurrentEvent);
}

// Only a pointer to the list is kept, so ids must live until EndBehaviourGUI.
void DisplayGUIState::BeginBehaviourGUI(BehaviourControlIds& ids)
{
    currentIds = &ids;
    pass.color = pass.backgroundColor = pass.contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    pass.enabled = 1;
    pass.changed = 0;
    pass.layerDepth = 1;
    ids.ResetPass();
    ++guiDepth;
}

void DisplayGUIState::EndBehaviourGUI()
{
    currentIds = nullptr;
    --guiDepth;
}

// Without a list each call takes a new shared id, so ids do not repeat between passes. With a
// list, a used event yields -1 and leaves the list's cursor where it was.
int32_t DisplayGUIState::GetControlID(int32_t hint, int32_t focusType)
{
    if (currentIds == nullptr)
        return shared->nextControlID++;
    if (m_CurrentEvent->type == kGUIUsed)
        return -1;
    const bool focusable = IsFocusableControl(focusType);
    const int32_t id = currentIds->Lookup(hint, focusable, *shared);
    if (m_CurrentEvent->type == kGUIKeyDown && pass.enabled != 0 && focusable)
        currentIds->TrackFocus(id, keyboardControl);
    return id;
}

// A disabled pass still lays out and repaints but gets no input. When enabled, only the listed
// mouse types depend on the clip; keys and the scroll wheel pass wherever the mouse is.
int32_t DisplayGUIState::FilterEventType(int32_t type) const
{
    if (pass.enabled != 0)
        return IsMouseEventPlacedByMouse(type) && !clipStack.IsMouseInside() ? int32_t(kGUIIgnore) : type;
    return type == kGUIRepaint || type == kGUILayout || type == kGUIUsed ? type : int32_t(kGUIIgnore);
}

int32_t DisplayGUIState::EventTypeForControl(int32_t type, int32_t controlID) const
{
    const int32_t hot = shared->hotControl;
    if (hot == 0)
        return FilterEventType(type);
    // Relies on the numbering of the event types: repaint and anything above it bypasses both the
    // clip and the enabled flag.
    if (type >= kGUIRepaint)
        return type;
    if (pass.enabled == 0)
        return kGUIIgnore;
    const bool inside = clipStack.IsMouseInside();
    if (type == kGUIKeyDown || type == kGUIKeyUp || type == kGUIScrollWheel)
        return inside || controlID == hot || controlID == keyboardControl ? type : int32_t(kGUIIgnore);
    // With control 7 hot and the mouse outside the clip, 7 still gets the event while 8 gets
    // ignore.
    return inside || controlID == hot ? type : int32_t(kGUIIgnore);
}

void DisplayGUIState::SetCurrentEvent(GUIEvent* event)
{
    // Setting the owned event again must not reach the delete, which would leave m_CurrentEvent
    // dangling.
    if (event == m_CurrentEvent)
        return;
    if (m_OwnsEvent)
        DeleteGUIObject(m_CurrentEvent);
    m_CurrentEvent = event;
    m_OwnsEvent = false;
}

void CreateGUIStates()
{
    if (gSharedState != nullptr)
        return;
    // Made first because each display state keeps a pointer to it; DestroyGUIStates deletes it
    // last.
    gSharedState = NewGUIObject<SharedGUIState>();
    for (int32_t i = 0; i < kGUIDisplayCount; ++i)
        gDisplayStates[i] = NewGUIObject<DisplayGUIState>(i, *gSharedState);
    gDisplayStackTop = -1;
}

void DestroyGUIStates()
{
    for (DisplayGUIState*& state : gDisplayStates)
    {
        DeleteGUIObject(state);
        state = nullptr;
    }
    DeleteGUIObject(gSharedState);
    gSharedState = nullptr;
    gDisplayStackTop = -1;
}

bool GUIStatesExist()
{
    return gSharedState != nullptr;
}

DisplayGUIState& GetDisplayGUIState(int32_t displayIndex)
{
    return *gDisplayStates[displayIndex];
}

SharedGUIState& GetSharedGUIState()
{
    return *gSharedState;
}

// After a false return nothing was pushed, so the caller must not pop: that would remove an outer
// dispatch's display. The 128th nested push succeeds, the 129th is refused.
bool PushCurrentGUIDisplay(int32_t displayIndex)
{
    if (!IsValidGUIDisplay(displayIndex))
    {
        RADIR_LOG_ERROR("GUI Error: invalid display index");
        return false;
    }
    if (gDisplayStackTop + 1 >= kDisplayStackCapacity)
    {
        RADIR_LOG_ERROR("GUI Error: too many nested GUI dispatches");
        return false;
    }
    gDisplayStack[++gDisplayStackTop] = displayIndex;
    return true;
}

void PopCurrentGUIDisplay()
{
    if (gDisplayStackTop >= 0)
        --gDisplayStackTop;
}

// An empty stack means display 0.
int32_t GetCurrentGUIDisplay()
{
    return gDisplayStackTop >= 0 ? gDisplayStack[gDisplayStackTop] : 0;
}

DisplayGUIState& GetCurrentGUIState()
{
    return *gDisplayStates[GetCurrentGUIDisplay()];
}
