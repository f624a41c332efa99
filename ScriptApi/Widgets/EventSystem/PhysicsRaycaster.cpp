/*
 * Turns a pointer position into hits on 3D colliders. StartCast picks the camera and builds the
 * ray; Raycast then queries the physics scene with the mask from GetFinalEventMask, sorts the hits
 * nearest first and appends them to the caller's list. The camera is asked for through
 * EventCameraOf at each step, not read from m_EventCamera, which is a cache that GetEventCamera
 * fills.
 */
#include "ScriptApi/Widgets/EventSystem/PhysicsRaycaster.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cmath>

namespace RadirEngine::UI
{
using RadirEngine::Object;

void PhysicsRaycaster::Construct()
{
    RaycasterBase::Construct();
    // All 32 bits set, so until the mask is changed the camera's culling mask alone decides.
    m_EventMask = LayerMask::FromInt(-1);
}

// Caches just the camera on the same object. The main camera fallback is looked up again on each
// call, so a Camera component added later takes over.
Camera* PhysicsRaycaster::GetEventCamera()
{
    if (!Object::op_Implicit(m_EventCamera))
        m_EventCamera = GetComponent<Camera>();
    return Object::op_Implicit(m_EventCamera) ? m_EventCamera : Camera::get_main();
}

int32_t PhysicsRaycaster::GetDepth()
{
    Camera* camera = EventCameraOf(this);
    return Object::op_Implicit(camera) ? int32_t(camera->get_depth()) : kNoCameraDepth;
}

// A layer must be in both masks: culling mask 0b0110 and event mask 0b0011 give 0b0010. Without a
// camera the result is -1, every layer.
int32_t PhysicsRaycaster::GetFinalEventMask()
{
    Camera* camera = EventCameraOf(this);
    return Object::op_Implicit(camera) ? camera->get_cullingMask() & m_EventMask.m_Mask : -1;
}

// On false, ray and length keep the caller's values and camera may be null, so a caller must
// return at once.
bool PhysicsRaycaster::StartCast(PointerEventRecord* pointer, Camera*& camera, Ray& ray, float& length)
{
    camera = EventCameraOf(this);
    if (!Object::op_Implicit(camera))
        return false;
    // A pointer off the number line (a NaN from a broken touch) has nothing under it.
    const Vector2 position = pointer->m_Position;
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return false;
    ray = camera->ScreenPointToRay({position.x, position.y, 0.0f});
    length = camera->get_farClipPlane() - camera->get_nearClipPlane();
    return true;
}

void PhysicsRaycaster::Raycast(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results)
{
    Camera* camera = nullptr;
    Ray ray {};
    float length = 0.0f;
    if (!StartCast(pointer, camera, ray, length))
        return;
    RaycastHitArray* hits = Physics::RaycastAll(ray, length, GetFinalEventMask());
    if (hits == nullptr)
        return;
    RaycastHit* first = hits->Data();
    RaycastHit* last = first + hits->GetLength();
    if (hits->GetLength() > 1)
    {
        // NaN distances go last, so the order stays a strict one.
        std::sort(first, last,
            [](const RaycastHit& a, const RaycastHit& b)
            {
                // 2 against NaN is true; NaN against 2 and NaN against NaN are false. A plain <
                // would make NaN equivalent to every distance, which breaks the ordering std::sort
                // requires.
                if (std::isnan(a.m_Distance) || std::isnan(b.m_Distance))
                    return !std::isnan(a.m_Distance) && std::isnan(b.m_Distance);
                return a.m_Distance < b.m_Distance;
            });
    }
    for (RaycastHit* hit = first; hit != last; ++hit)
    {
        if (!Object::op_Implicit(hit->m_Collider))
            continue;
        RaycastHitRecord record {};
        record.m_GameObject = hit->m_Collider->get_gameObject();
        record.module = this;
        record.distance = hit->m_Distance;
        // Taken from the list's count, so skipped hits leave no gap: with 3 records already there,
        // the first hit added here gets 3.
        record.index = float(results->get_Count());
        record.worldPosition = hit->m_Point;
        record.worldNormal = hit->m_Normal;
        record.screenPosition = pointer->m_Position;
        results->Add(record);
    }
}

RADIR_MANAGED_CLASS(PhysicsRaycaster, RaycasterBase, kWidgetsNamespace, "PhysicsRaycaster")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Event/Physics Raycaster">);
    RADIR_FIELD(m_EventCamera).Private();
    RADIR_FIELD(m_EventMask).Family().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetEventCamera).Override();
    RADIR_METHOD(GetDepth).Virtual();
    RADIR_METHOD(GetFinalEventMask);
    RADIR_METHOD(get_eventMask);
    RADIR_METHOD(set_eventMask);
    RADIR_METHOD(Raycast).Override();
}
} // namespace RadirEngine::UI
