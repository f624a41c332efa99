/*
 * Turns the frame's touch list into mouse state on the input manager and mouse events for the GUI.
 * The emulation step sets button keys, position and delta, then the send step reads position,
 * delta and scroll back from the input manager, so the setters must run first. A move or drag is
 * queued ahead of the button changes. The touch count, position and button states remembered
 * between frames are what turn held fingers into single press and release changes.
 */
#include "Runtime/Platform/iOS/TouchMouseEmulation.h"

#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/GUIEvent.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

#include <cfloat>

namespace
{
// Main thread only.
int gPreviousActiveTouchCount = 0;
Vector2f gLastMousePosition;
// What the GUI was last told about buttons 0 and 1; the third button's state goes only to the
// input manager.
bool gPreviousButtonHeld[2] = {false, false};
} // namespace

void EmulateMouseWithTouches(int displayIndex)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const int active = GetActiveTouchCount();
    bool held[3];
    // Two touches hold buttons 0 and 1. When one lifts, active is 1 and the previous count 2, so
    // button 1 gets one release; in the next frame both counts are 1 and it is not written.
    for (int button = 0; button < 3; ++button)
    {
        held[button] = button < active;
        // A button is released once, then left alone for other input to use.
        if (input->GetEmulateMouseWithTouches() && (button < active || button < gPreviousActiveTouchCount))
            input->SetKeyState(kFirstMouseButtonKeyCode + button, held[button]);
    }
    gPreviousActiveTouchCount = active;

    const int count = GetTouchCount();
    Vector2f sum(0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        TouchData touch;
        if (GetTouch(i, touch) && touch.type != 1)
            sum = sum + touch.screenPosition;
    }
    if (count > 0)
    {
        const float scale = 1.0f / float(count);
        const Vector2f position(sum.x * scale, sum.y * scale);
        input->SetMousePosition(position);
        input->SetMouseDelta(position - gLastMousePosition);
        input->SetMouseScrollDelta(Vector2f(0.0f, 0.0f));
        gLastMousePosition = position;
    }
    SendEmulatedMouseMotionAndButtons(displayIndex, held);
}

void SendEmulatedMouseMotionAndButtons(int displayIndex, const bool held[3])
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const Vector2f delta = input->GetMouseDelta();
    const Vector2f scroll = input->GetMouseScrollDelta();
    // Squares are compared, so no root is needed: motion and scroll below about 0.001 in total
    // queue nothing.
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > 0.000001f)
    {
        GUIEvent event(displayIndex);
        FillEmulatedMouseEvent(displayIndex, event);
        // A drag needs the button held in the last frame too, so motion that arrives with a fresh
        // press is a move, queued before its down event. With both buttons held, button 1 wins.
        event.type = GUIEvent::kMouseMove;
        event.button = 0;
        if (held[0] && gPreviousButtonHeld[0])
            event.type = GUIEvent::kMouseDrag;
        if (held[1] && gPreviousButtonHeld[1])
        {
            event.type = GUIEvent::kMouseDrag;
            event.button = 1;
        }
        GetGUIEventManager().QueueEvent(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        if (held[button] != gPreviousButtonHeld[button])
        {
            SendEmulatedMouseButton(displayIndex, button, held[button]);
            gPreviousButtonHeld[button] = held[button];
        }
    }
}

void SendEmulatedMouseButton(int displayIndex, int button, bool pressed)
{
    GUIEvent event(displayIndex);
    FillEmulatedMouseEvent(displayIndex, event);
    // Filling replaces the whole event, so button and type must be set after it.
    event.button = button;
    event.type = pressed ? GUIEvent::kMouseDown : GUIEvent::kMouseUp;
    GetGUIEventManager().QueueEvent(event);
    if (!pressed)
    {
        // Far away, so that nothing stays under the released pointer.
        event.position = Vector2f(FLT_MAX, FLT_MAX);
        GetGUIEventManager().QueueEvent(event);
    }
}

void FillEmulatedMouseEvent(int displayIndex, GUIEvent& event)
{
    event = GUIEvent(displayIndex);
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const Vector2f position = input->GetMousePosition();
    // The GUI's origin is the top-left corner.
    event.position = Vector2f(position.x, float(ScreenManagerIPhone::RenderingHeight()) - position.y);
    event.delta = input->GetMouseDelta();
    event.pressure = 1.0f;
    int clickCount = 1;
    const int active = GetActiveTouchCount();
    for (int i = 0; i < active; ++i)
    {
        TouchData touch;
        if (GetTouch(i, touch) && touch.tapCount > clickCount)
            clickCount = touch.tapCount;
    }
    event.clickCount = clickCount;
}

void ResetMouseEmulation()
{
    gPreviousActiveTouchCount = 0;
    gLastMousePosition = Vector2f(0.0f, 0.0f);
    gPreviousButtonHeld[0] = gPreviousButtonHeld[1] = false;
}
