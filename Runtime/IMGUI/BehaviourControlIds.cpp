/*
 * Gives GUI controls ids that stay stable from pass to pass and works out where Tab moves the
 * keyboard focus. ResetPass rewinds the list, Lookup matches controls in call order, and
 * TrackFocus notes the focusable neighbours of the focused control. CycleKeyboardFocus reads those
 * notes across lists, so it must run before the next ResetPass wipes them.
 */
#include "Runtime/IMGUI/BehaviourControlIds.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/IMGUI/DisplayGUIState.h"

#include <cstring>

BehaviourControlIds::~BehaviourControlIds()
{
    RADIR_FREE(kMemEditorGui, m_Entries);
}

void BehaviourControlIds::ResetPass()
{
    tabState = kBeforeFocused;
    firstFocusable = lastFocusable = previousFocusable = nextFocusable = -1;
    hasFocus = false;
    m_Cursor = 0;
}

// Capacity grows 0, 1, 2, 4, 8. The entry must not refer into m_Entries, because the old buffer is
// freed before the entry is stored.
void BehaviourControlIds::Append(const ControlIdEntry& entry)
{
    if (m_Count == m_Capacity)
    {
        const size_t capacity = m_Capacity == 0 ? 1 : m_Capacity * 2;
        auto* grown = static_cast<ControlIdEntry*>(RADIR_MALLOC(kMemEditorGui, capacity * sizeof(ControlIdEntry)));
        if (m_Count != 0)
            std::memcpy(grown, m_Entries, m_Count * sizeof(ControlIdEntry));
        RADIR_FREE(kMemEditorGui, m_Entries);
        m_Entries = grown;
        m_Capacity = capacity;
    }
    m_Entries[m_Count++] = entry;
}

// Controls of one hint keep their ids as long as they come in the same order; a control inserted
// before them shifts ids only among its own hint, since the scan skips other hints.
int32_t BehaviourControlIds::Lookup(int32_t hint, bool focusable, SharedGUIState& shared)
{
    for (size_t i = m_Cursor; i < m_Count; ++i)
    {
        if (m_Entries[i].hint != hint)
            continue;
        m_Cursor = i + 1;
        if (m_Entries[i].id != 0)
            return m_Entries[i].id;
        break;
    }
    const int32_t id = shared.nextControlID++;
    Append(ControlIdEntry {hint, id, focusable});
    // Later lookups in this pass start past the end and append too. With hints 5 and 6 stored,
    // asking for 7 and then 5 adds both; the next pass finds them there in that order.
    m_Cursor = m_Count;
    return id;
}

// For ids 10, 11, 12, 13 with the keyboard on 11, first and previous become 10, next 12 and last
// 13. If the focused id never comes, hasFocus stays false.
void BehaviourControlIds::TrackFocus(int32_t id, int32_t keyboardControl)
{
    if (tabState == kFocusedMet)
    {
        nextFocusable = id;
        tabState = kSuccessorMet;
    }
    else if (tabState == kBeforeFocused)
    {
        if (firstFocusable == -1)
            firstFocusable = id;
        if (id == keyboardControl)
        {
            tabState = kFocusedMet;
            hasFocus = true;
        }
        else
            previousFocusable = id;
    }
    lastFocusable = id;
}

int32_t CycleKeyboardFocus(BehaviourControlIds* const* lists, int count, bool forward)
{
    if (count <= 0)
        return 0;
    int focused = -1;
    for (int i = 0; i < count && focused < 0; ++i)
        if (lists[i]->hasFocus)
            focused = i;
    if (forward)
    {
        if (focused >= 0 && lists[focused]->nextFocusable != -1)
            return lists[focused]->nextFocusable;
        // The search starts after the focused list and ends on it, so a lone list wraps to its own
        // first control.
        const int start = focused >= 0 ? (focused + 1) % count : 0;
        for (int step = 0; step < count; ++step)
        {
            const BehaviourControlIds& list = *lists[(start + step) % count];
            if (list.firstFocusable != -1)
                return list.firstFocusable;
        }
        return 0;
    }
    if (focused >= 0 && lists[focused]->previousFocusable != -1)
        return lists[focused]->previousFocusable;
    // Adding count keeps the remainder from going negative: with list 0 of 3 focused, the order is
    // 2, 1, 0.
    const int start = focused >= 0 ? (focused - 1 + count) % count : count - 1;
    for (int step = 0; step < count; ++step)
    {
        const BehaviourControlIds& list = *lists[(start - step + count) % count];
        if (list.lastFocusable != -1)
            return list.lastFocusable;
    }
    return 0;
}
