#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/Player/GUIEvent.h"

#include <cstdint>

class BehaviourControlIds;
class GUIWindowList;

// What every display shares: the id counter, the control that has captured the mouse, and
// whether hover may show (false while a window covers the mouse).
struct SharedGUIState
{
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    int32_t hoverAllowed = 1;
};

// What scripts set during one behaviour's pass; each behaviour's begin resets it.
struct GUIPassState
{
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    int32_t enabled = 1;
    int32_t changed = 0;
    int32_t layerDepth = 0;
    int32_t keyboardFocusAllowed = 1;
};

// The GUI state of one display: its current event, the clip stack, the keyboard control, the
// colours and flags scripts set, and the id list of the behaviour whose code runs. Every GUI call
// works on the current display's state.
//
// Main thread only.
class DisplayGUIState
{
public:
    DisplayGUIState(int32_t displayIndex, SharedGUIState& shared);
    ~DisplayGUIState();
    DisplayGUIState(const DisplayGUIState&) = delete;
    DisplayGUIState& operator=(const DisplayGUIState&) = delete;

    void BeginBehaviourGUI(BehaviourControlIds& ids);
    void EndBehaviourGUI();
    // -1 during a used event; outside a behaviour's pass, a fresh id that nobody remembers.
    int32_t GetControlID(int32_t hint, int32_t focusType);
    // The type scripts read: mouse events outside the clip, and everything but repaint, layout and
    // used while disabled, read as ignore.
    int32_t GetFilteredEventType() const { return FilterEventType(GetEvent().type); }
    int32_t GetEventTypeForControl(int32_t controlID) const { return EventTypeForControl(GetEvent().type, controlID); }
    // The same for an event of this display that is not the current one.
    int32_t FilterEventType(int32_t type) const;
    int32_t EventTypeForControl(int32_t type, int32_t controlID) const;
    // The record becomes the current event, not owned; an owned current event is freed.
    void SetCurrentEvent(GUIEvent* event);
    GUIEvent& GetEvent() { return *m_CurrentEvent; }
    const GUIEvent& GetEvent() const { return *m_CurrentEvent; }

    int32_t keyboardControl = 0;
    GUIWindowList* windows = nullptr; // the display's focus record's, while it is moved in
    GUIPassState pass;
    BehaviourControlIds* currentIds = nullptr;
    GUIClipStack clipStack;
    int32_t mouseUsed = 0;
    SharedGUIState* shared;
    int32_t displayIndex;
    int32_t guiDepth = 0;
    float pixelsPerPoint = 1.0f;

private:
    GUIEvent* m_CurrentEvent;
    bool m_OwnsEvent = true;
};

// A control takes keyboard focus for focus types 1 and 3 and above.
inline bool IsFocusableControl(int32_t focusType)
{
    return (focusType & 1) != 0 || focusType >= 3;
}

// The eight display states and the shared state, made at module start-up.
void CreateGUIStates();
void DestroyGUIStates();
bool GUIStatesExist();
// The index must be valid (IsValidGUIDisplay).
DisplayGUIState& GetDisplayGUIState(int32_t displayIndex);
SharedGUIState& GetSharedGUIState();

// The displays being dispatched, innermost last; the current display is the top one, else 0.
// A push beyond 128 entries or of an invalid index is refused with an error and answers false.
bool PushCurrentGUIDisplay(int32_t displayIndex);
void PopCurrentGUIDisplay();
int32_t GetCurrentGUIDisplay();
DisplayGUIState& GetCurrentGUIState();
