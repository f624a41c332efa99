#pragma once

// The event types the GUI passes read and write (GUIEvent::type).
enum GUIEventType : int
{
    kGUIMouseDown = 0,
    kGUIMouseUp = 1,
    kGUIMouseMove = 2,
    kGUIMouseDrag = 3,
    kGUIKeyDown = 4,
    kGUIKeyUp = 5,
    kGUIScrollWheel = 6,
    kGUIRepaint = 7,
    kGUILayout = 8,
    kGUIDragUpdated = 9,
    kGUIDragPerform = 10,
    kGUIIgnore = 11,
    kGUIUsed = 12,
    kGUIDragExited = 15,
    kGUIContextClick = 16,
};

// Displays the GUI keeps state for; an index outside 0..7 is refused wherever it enters.
constexpr int kGUIDisplayCount = 8;

inline bool IsValidGUIDisplay(int displayIndex)
{
    return displayIndex >= 0 && displayIndex < kGUIDisplayCount;
}
