/*
 * Answers pointer events for 2D colliders: the inherited StartCast supplies camera, ray and
 * length, Physics2D returns the colliders the ray meets, and each usable hit is appended as a
 * record to the caller's list. The camera choice, layer mask and pointer checks all live in
 * PhysicsRaycaster, so a change there affects both kinds of cast.
 */
#include "ScriptApi/Widgets/EventSystem/Physics2DRaycaster.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

void Physics2DRaycaster::Raycast(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results)
{
    Camera* camera = nullptr;
    Ray ray {};
    float length = 0.0f;
    if (!StartCast(pointer, camera, ray, length))
        return;
    RaycastHit2DArray* hits = Physics2D::GetRayIntersectionAll(ray, length, GetFinalEventMask());
    if (hits == nullptr)
        return;
    const Vector3 cameraPosition = camera->get_transform()->get_position();
    for (size_t i = 0; i < hits->GetLength(); ++i)
    {
        RaycastHit2D hit = hits->Data()[i];
        Transform* hitTransform = hit.GetHitTransform();
        // Both are needed below: the collider gives the object, the transform gives the distance.
        if (!Object::op_Implicit(hit.m_Collider) || hitTransform == nullptr)
            continue;
        RaycastHitRecord record {};
        record.m_GameObject = hit.m_Collider->get_gameObject();
        record.module = this;
        // Measured to the transform, not to the hit point: a camera at (0, 0, -10) and a transform
        // at (0, 0, 5) give 15 wherever the collider was touched.
        record.distance = Vector3::DistanceBetween(cameraPosition, hitTransform->get_position());
        // Runs on from whatever the list already held. Nothing is sorted here, so hits keep the
        // order of the query.
        record.index = float(results->get_Count());
        SpriteRenderer* renderer = record.m_GameObject->GetComponent<SpriteRenderer>();
        if (Object::op_Implicit(renderer))
        {
            record.sortingLayer = renderer->get_sortingLayerID();
            record.sortingOrder = renderer->get_sortingOrder();
        }
        record.worldPosition = {hit.m_Point.x, hit.m_Point.y, 0.0f};
        record.worldNormal = {hit.m_Normal.x, hit.m_Normal.y, 0.0f};
        record.screenPosition = pointer->m_Position;
        results->Add(record);
    }
}

RADIR_MANAGED_CLASS(Physics2DRaycaster, PhysicsRaycaster, kWidgetsNamespace, "Physics2DRaycaster")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Event/Physics 2D Raycaster">);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Raycast).Override();
}
} // namespace RadirEngine::UI
