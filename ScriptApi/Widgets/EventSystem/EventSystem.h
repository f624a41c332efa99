#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"
#include "ScriptApi/Widgets/EventSystem/RaycastHitRecord.h"

#include <cstdint>

namespace RadirEngine
{
struct GameObject;
}

namespace RadirEngine::UI
{
struct EventData;
struct InputModuleBase;
struct PointerEventRecord;

// The hub through which touches, the mouse and navigation reach UI objects. One system is current
// at a time; each frame it ticks the input modules on its object, picks the one that runs and
// lets it turn the frame's input into events. It owns the selection and orders pointer hits.
struct EventSystem : ComponentBase
{
    managed::List<InputModuleBase*>* m_SystemInputModules;
    InputModuleBase* m_CurrentInputModule;
    GameObject* m_FirstSelected;
    bool m_sendNavigation;
    int32_t m_DragThreshold;
    GameObject* m_CurrentSelected;
    bool m_SelectionGuard;
    EventData* m_DummyData;

    static inline EventSystem* s_Current = nullptr;

    void Construct();

    static EventSystem* GetCurrent() { return s_Current; }
    static void SetCurrent(EventSystem* value) { s_Current = value; }

    bool GetSendsNavigation() { return m_sendNavigation; }
    void SetSendsNavigation(bool value) { m_sendNavigation = value; }
    int32_t get_pixelDragThreshold() { return m_DragThreshold; }
    void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    InputModuleBase* get_currentInputModule() { return m_CurrentInputModule; }
    GameObject* GetFirstSelectedObject() { return m_FirstSelected; }
    void SetFirstSelectedObject(GameObject* value) { m_FirstSelected = value; }
    GameObject* GetSelectedObject() { return m_CurrentSelected; }
    // Obsolete, always none.
    static constexpr const char* kLastSelectedObsolete = "lastSelectedGameObject is no longer supported";
    GameObject* get_lastSelectedGameObject() { return nullptr; }
    bool get_alreadySelecting() { return m_SelectionGuard; }

    void RefreshModules();
    void SelectObject(GameObject* target, EventData* eventData);
    void SelectObject(GameObject* target);
    EventData* GetCachedEventData();

    // Negative when lhs comes first, positive when rhs does.
    static int32_t CompareRaycastHits(RaycastHitRecord lhs, RaycastHitRecord rhs);
    void RaycastAllRaycasters(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results);
    bool IsPointerOverObject(int32_t pointerId);
    bool IsPointerOverObject() { return IsPointerOverObject(-1); }
    managed::String* Describe();

    void OnEnable();
    void OnDisable();
    void Update();

    // Internal.
    void ChangeModule(InputModuleBase* module);
};
RADIR_MANAGED_TYPE(EventSystem);

// Sorts a hit list by EventSystem::CompareRaycastHits in place, allocating nothing.
void SortRaycastHits(managed::List<RaycastHitRecord>* hits);
} // namespace RadirEngine::UI
