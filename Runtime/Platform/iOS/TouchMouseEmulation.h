#pragma once

struct GUIEvent;

// The mouse scripts and the immediate-mode GUI see on a device without one: the number of
// active touches holds buttons 0-2 (keys 323-325), the position is the mean of the touches, and
// move, drag, down and up events are queued for the GUI. Once per frame, after the touch table's
// frame step. Main thread.
void EmulateMouseWithTouches(int displayIndex);
void SendEmulatedMouseMotionAndButtons(int displayIndex, const bool held[3]);
void SendEmulatedMouseButton(int displayIndex, int button, bool pressed);
void FillEmulatedMouseEvent(int displayIndex, GUIEvent& event);
// Back to the state at load (tests).
void ResetMouseEmulation();
