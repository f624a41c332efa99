#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/RaycastHitRecord.h"

#include <cstdint>

namespace RadirEngine
{
struct GameObject;
}

namespace RadirEngine::UI
{
struct EventSystem;
struct PointerEventRecord;

// The base of every input module: the contract the event system drives, the module's reusable
// records and scratch hit list, and the steps all pointer modules share (first valid hit, move
// direction, enter and exit events as a pointer crosses the hierarchy).
struct InputModuleBase : ComponentBase
{
    static constexpr float kDefaultDeadZone = 0.6f;

    managed::List<RaycastHitRecord>* m_RaycastResultCache;
    NavigationEventData* m_AxisEventData;
    EventSystem* m_EventSystem;
    EventData* m_BaseEventData;

    void Construct();

    // Abstract: the frame's work of the current module.
    void Process();
    NavigationEventData* GetNavigationEventData(float x, float y, float deadZone);
    EventData* GetBaseEventData();
    bool IsPointerOverObject(int32_t) { return false; }
    bool WantsActivation();
    void OnDeactivate() { }
    void OnActivate() { }
    void Tick() { }
    bool IsSupported() { return true; }
    managed::String* Describe();

    EventSystem* GetEventSystem() { return m_EventSystem; }
    void OnEnable();
    void OnDisable();

    // A copy of the first hit whose object is alive; a cleared record when there is none.
    static RaycastHitRecord FindFirstHit(managed::List<RaycastHitRecord>* hits);
    static MoveDirection GetMoveDirection(float x, float y) { return GetMoveDirection(x, y, kDefaultDeadZone); }
    static MoveDirection GetMoveDirection(float x, float y, float deadZone);
    static GameObject* FindCommonAncestor(GameObject* a, GameObject* b);
    // Sends exit and enter events as the pointer's enter target changes.
    void UpdateHover(PointerEventRecord* pointer, GameObject* newEnterTarget);

    // The virtual operations, for callers holding any module.
    static void ProcessModule(InputModuleBase* module);
    static NavigationEventData* NavigationEventDataOf(InputModuleBase* module, float x, float y, float deadZone);
    static EventData* BaseEventDataOf(InputModuleBase* module);
    static bool IsPointerOverObjectOf(InputModuleBase* module, int32_t pointerId);
    static bool WantsActivationOf(InputModuleBase* module);
    static void DeactivateModule(InputModuleBase* module);
    static void ActivateModule(InputModuleBase* module);
    static void TickModule(InputModuleBase* module);
    static bool IsSupportedBy(InputModuleBase* module);
    static managed::String* DescribeModule(InputModuleBase* module);
};
RADIR_MANAGED_TYPE(InputModuleBase);
} // namespace RadirEngine::UI
