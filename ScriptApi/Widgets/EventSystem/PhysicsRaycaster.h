#pragma once

#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Ray.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"

#include <cstdint>

namespace RadirEngine::UI
{
// Lets pointer events reach scene objects with 3D colliders: a ray from the event camera through
// the pointer, as far as the camera sees, against the layers both the camera and eventMask allow.
struct PhysicsRaycaster : RaycasterBase
{
    static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

    Camera* m_EventCamera;
    LayerMask m_EventMask;

    void Construct();

    Camera* GetEventCamera();
    int32_t GetDepth();
    int32_t GetFinalEventMask();
    LayerMask get_eventMask() { return m_EventMask; }
    void set_eventMask(LayerMask value) { m_EventMask = value; }
    void Raycast(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results);

    // The common start of both casts: false when there is nothing to cast from or at.
    bool StartCast(PointerEventRecord* pointer, Camera*& camera, Ray& ray, float& length);
};
RADIR_MANAGED_TYPE(PhysicsRaycaster);
} // namespace RadirEngine::UI
