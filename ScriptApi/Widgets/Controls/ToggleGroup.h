#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine::UI
{
struct Toggle;

// Makes its enabled toggles mutually exclusive; unless switching off is allowed, the last one on
// stays on.
struct ToggleGroup : ComponentBase
{
    bool m_AllowSwitchOff;
    managed::List<Toggle*>* m_Toggles; // the enabled members, in joining order

    void Construct();

    bool GetAllowSwitchOff() { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    // Raises System.ArgumentException unless the toggle is in the list.
    void CheckMember(Toggle* toggle);
    // Switches every other member off, each with its own event.
    void NotifyOn(Toggle* toggle);
    void Remove(Toggle* toggle);
    void Add(Toggle* toggle);
    bool AnyOn();
    // The members that are on, found as the enumerator moves (not a snapshot).
    managed::IEnumerator* OnToggles();
    void SetAllOff();
};
RADIR_MANAGED_TYPE(ToggleGroup);

// Walks a group's members that are on, reading the list as it goes.
struct ToggleGroupOnEnumerator : managed::Object
{
    ToggleGroup* m_Group;
    int32_t m_Index;
    Toggle* m_Current;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
    void Dispose() { m_Index = INT32_MAX; }
};
RADIR_MANAGED_TYPE(ToggleGroupOnEnumerator);
} // namespace RadirEngine::UI
