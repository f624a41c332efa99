#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"
#include "ScriptApi/Widgets/EventSystem/RaycastHitRecord.h"

#include <cstdint>
#include <limits>

namespace RadirEngine
{
struct Camera;
}

namespace RadirEngine::UI
{
struct PointerEventRecord;

// The base of the components that find what lies under a pointer. While enabled a raycaster is
// in RaycasterRegistry, which the event system asks for hits in enabling order.
struct RaycasterBase : ComponentBase
{
    static constexpr int32_t kLowestPriority = std::numeric_limits<int32_t>::min();

    void Construct() { ComponentBase::Construct(); }

    // Abstract: appends a hit record for each hit of the pointer's position.
    void Raycast(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results);
    // Abstract: the camera it casts from, or none.
    Camera* GetEventCamera();
    // Obsolete, always 0.
    static constexpr const char* kPriorityObsolete = "Please use sortOrderPriority and renderOrderPriority";
    int32_t get_priority() { return 0; }
    int32_t get_sortOrderPriority() { return kLowestPriority; }
    int32_t get_renderOrderPriority() { return kLowestPriority; }

    void OnEnable();
    void OnDisable();
    managed::String* Describe();

    // The virtual operations, for callers holding any raycaster.
    static void RaycastWith(RaycasterBase* raycaster, PointerEventRecord* pointer,
        managed::List<RaycastHitRecord>* results);
    static Camera* EventCameraOf(RaycasterBase* raycaster);
    static int32_t SortOrderPriorityOf(RaycasterBase* raycaster);
    static int32_t RenderOrderPriorityOf(RaycasterBase* raycaster);
};
RADIR_MANAGED_TYPE(RaycasterBase);
} // namespace RadirEngine::UI
