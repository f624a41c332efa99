/*
 * Runs a button and a label in immediate mode: each call handles the current event and keeps no
 * state of its own. A button press is remembered between events only as the shared hot control,
 * which mouse down sets and mouse up clears. Marking an event as used tells later controls that it
 * has been handled.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/Player/GUIEvent.h"

namespace
{
constexpr int kSpaceCharacter = 32;

bool Contains(const Rectf& r, Vector2f p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
} // namespace

bool DoGUIButton(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    // Taken before the switch, so the button asks for an id in every event and not just in those
    // it handles.
    const int id = state.GetControlID(kGUIButtonHint, 0);
    GUIEvent& event = state.GetEvent();
    SharedGUIState& shared = *state.shared;
    switch (state.GetEventTypeForControl(id))
    {
    case kGUIMouseDown:
        if (Contains(rect, event.position))
        {
            shared.hotControl = id;
            event.type = kGUIUsed;
        }
        return false;
    case kGUIMouseUp:
        // Pressing one button and releasing over another clicks neither.
        if (shared.hotControl != id)
            return false;
        // Released before the position test, so letting go outside the button cancels the click
        // but still frees the mouse.
        shared.hotControl = 0;
        event.type = kGUIUsed;
        if (!Contains(rect, event.position))
            return false;
        state.pass.changed = 1;
        return true;
    case kGUIMouseDrag:
        if (shared.hotControl == id)
            event.type = kGUIUsed;
        return false;
    case kGUIKeyDown:
        if (event.character != kSpaceCharacter || state.keyboardControl != id)
            return false;
        event.type = kGUIUsed;
        state.pass.changed = 1;
        return true;
    case kGUIRepaint:
        DrawStyleForControl(state, style, rect, content, id, false);
        return false;
    default:
        return false;
    }
}

void DoGUILabel(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    if (state.GetEvent().type == kGUIRepaint)
        DrawStyle(state, style, rect, content, false, false, false, false);
}
