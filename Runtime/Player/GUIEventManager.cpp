/*
 * Events wait in a deque of copies owned by one lazily created manager: queueing appends at the
 * back, popping takes from the front, and the display lookup walks from the back.
 */
#include "Runtime/Player/GUIEventManager.h"

#include "Runtime/CoreServices/Utilities/LazySingleton.h"

#include <cassert>

namespace
{
LazySingleton<GUIEventManager> gGUIEventManager(kMemInput, 16, "GUIEventManager", "", kLazySingletonCreateAtStartup, 0);
} // namespace

GUIEventManager& GetGUIEventManager()
{
    return gGUIEventManager.Get();
}

void GUIEventManager::QueueEvent(const GUIEvent& event)
{
    if (event.type == GUIEvent::kIgnore || event.type == GUIEvent::kLayout)
        return;
    m_Events.push_back(event);
}

bool GUIEventManager::PopEvent(GUIEvent& out)
{
    if (m_Events.empty())
        return false;
    // Assignment gives out its own command name, so it stays valid after the pop.
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

void GUIEventManager::RemoveEvent(int32_t index)
{
    assert(index >= 0 && size_t(index) < m_Events.size());
    // Repeats the assert's test for builds where NDEBUG removes it.
    if (index < 0 || size_t(index) >= m_Events.size())
        return;
    m_Events.erase(m_Events.begin() + index);
}

const GUIEvent* GUIEventManager::GetLastEventForDisplay(int32_t displayIndex) const
{
    for (auto event = m_Events.rbegin(); event != m_Events.rend(); ++event)
    {
        // The pointer refers to the queue's own element, so popping, removing or clearing that
        // event leaves it dangling.
        if (event->displayIndex == displayIndex)
            return &*event;
    }
    return nullptr;
}
