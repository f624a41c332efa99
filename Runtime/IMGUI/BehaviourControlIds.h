#pragma once

#include <cstddef>
#include <cstdint>

struct SharedGUIState;

struct ControlIdEntry
{
    int32_t hint;
    int32_t id;
    bool focusable;
};

// The ids one behaviour's (or one window's) controls got in earlier passes, matched by hint and
// order, and what the current key-down pass learnt about the focusable controls around the
// keyboard control.
class BehaviourControlIds
{
public:
    enum TabState : int32_t
    {
        kBeforeFocused = 1,
        kFocusedMet = 2,
        kSuccessorMet = 3,
    };

    BehaviourControlIds() = default;
    ~BehaviourControlIds();
    BehaviourControlIds(const BehaviourControlIds&) = delete;
    BehaviourControlIds& operator=(const BehaviourControlIds&) = delete;

    // Start of a behaviour's pass: the focus tracking restarts, the entries stay.
    void ResetPass();
    // The id of the next control of this hint, made from the shared counter when the list has none.
    int32_t Lookup(int32_t hint, bool focusable, SharedGUIState& shared);
    // A focusable control met during a key-down pass.
    void TrackFocus(int32_t id, int32_t keyboardControl);

    size_t GetEntryCount() const { return m_Count; }
    const ControlIdEntry& GetEntry(size_t index) const { return m_Entries[index]; }

    int32_t tabState = kBeforeFocused;
    int32_t firstFocusable = -1;
    int32_t lastFocusable = -1;
    int32_t previousFocusable = -1;
    int32_t nextFocusable = -1;
    bool hasFocus = false;

private:
    void Append(const ControlIdEntry& entry);

    ControlIdEntry* m_Entries = nullptr;
    size_t m_Count = 0;
    size_t m_Capacity = 0;
    size_t m_Cursor = 0;
};

// Tab: the keyboard control that follows (forward) or precedes the focused one across the lists,
// wrapping from the last list to the first; 0 when no list has a focusable control.
int32_t CycleKeyboardFocus(BehaviourControlIds* const* lists, int count, bool forward);
