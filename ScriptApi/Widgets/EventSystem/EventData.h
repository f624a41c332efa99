#pragma once

#include "ScriptApi/Widgets/EventSystem/UsableEventData.h"

namespace RadirEngine
{
struct GameObject;
}

namespace RadirEngine::UI
{
struct EventSystem;
struct InputModuleBase;

// The plain event record, bound to the event system that made it: selection, update, submit and
// cancel events carry it.
struct EventData : UsableEventData
{
    EventSystem* m_EventSystem;

    void Construct(EventSystem* eventSystem);
    static EventData* New(EventSystem* eventSystem);

    InputModuleBase* GetCurrentModule();
    GameObject* GetSelectedObject();
    void SetSelectedObject(GameObject* value);
};
RADIR_MANAGED_TYPE(EventData);
} // namespace RadirEngine::UI
