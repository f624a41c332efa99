#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Player/GUIEvent.h"

#include <deque>

// The process-wide queue of GUI events, oldest first. The platform layer queues events during its
// input step, the immediate-mode GUI and scripts take them during the frame, and the player loop
// clears what is left at the end of it, so an event lives at most one frame.
//
// Main thread only; no locks.
class GUIEventManager
{
public:
    // Events of type 11 and 16 are dropped; any other is copied to the back.
    void QueueEvent(const GUIEvent& event);
    // Assigns the front event to out and removes it; false, leaving out untouched, when the queue is empty.
    bool PopEvent(GUIEvent& out);
    int32_t GetEventCount() const { return int32_t(m_Events.size()); }
    // The index must be below the count.
    GUIEvent& GetEvent(int32_t index) { return m_Events[size_t(index)]; }
    const GUIEvent& GetEvent(int32_t index) const { return m_Events[size_t(index)]; }
    void RemoveEvent(int32_t index);
    // The most recently queued event of the display, or null.
    const GUIEvent* GetLastEventForDisplay(int32_t displayIndex) const;
    void Clear() { m_Events.clear(); }

private:
    std::deque<GUIEvent, LabelledAllocator<GUIEvent, kMemInput>> m_Events;
};

GUIEventManager& GetGUIEventManager();
