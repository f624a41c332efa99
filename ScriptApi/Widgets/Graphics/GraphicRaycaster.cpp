/*
 * Finds the graphics of one canvas under a pointer and appends a hit record for each one that is
 * not blocked. Raycast rejects pointers outside the viewport, measures the nearest blocking
 * physics object if asked to, and has RaycastGraphics collect and sort the candidates by depth. It
 * then drops graphics that face away, lie behind the ray or sit behind the blocker. The event
 * camera steers the whole path: without one, positions are treated as plain screen coordinates and
 * every graphic gets distance 0. The sorting list is static and shared by all raycasters, so it
 * has to be empty again after each use.
 */
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/Ray.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/CanvasGraphicsRegistry.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// Both ends are included, so a pointer exactly on the edge still counts. NaN fails both
// comparisons and gives false.
bool InUnitRange(float value)
{
    return value >= 0.0f && value <= 1.0f;
}
} // namespace

void GraphicRaycaster::Construct()
{
    m_IgnoreReversedGraphics = true;
    // -1 has every bit set, so at first no layer is excluded from blocking.
    m_BlockingMask = -1;
    RaycasterBase::Construct();
    // This list belongs to the instance and is reused by each Raycast to avoid a new allocation
    // per pointer event.
    m_RaycastResults = managed::List<Graphic*>::New();
}

Canvas* GraphicRaycaster::GetCanvas()
{
    if (!Object::op_Implicit(m_Canvas))
        m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

// Only an overlay canvas ranks by its sorting order; other modes, or no canvas, report the lowest
// priority. get_renderOrderPriority follows the same rule.
int32_t GraphicRaycaster::get_sortOrderPriority()
{
    Canvas* canvas = GetCanvas();
    if (Object::op_Implicit(canvas) && canvas->get_renderMode() == kOverlay)
        return canvas->get_sortingOrder();
    return kLowestPriority;
}

int32_t GraphicRaycaster::get_renderOrderPriority()
{
    Canvas* canvas = GetCanvas();
    if (Object::op_Implicit(canvas) && canvas->get_renderMode() == kOverlay)
        return canvas->get_renderOrder();
    return kLowestPriority;
}

// Returns null for an overlay canvas and for a camera-space canvas with no camera assigned. In the
// remaining cases an assigned camera wins, and without one the main camera is used, which may
// itself be missing.
Camera* GraphicRaycaster::GetEventCamera()
{
    Canvas* canvas = GetCanvas();
    if (!Object::op_Implicit(canvas))
        return nullptr;
    const int32_t mode = canvas->get_renderMode();
    Camera* worldCamera = canvas->get_worldCamera();
    if (mode == kOverlay || (mode == kCameraSpace && !Object::op_Implicit(worldCamera)))
        return nullptr;
    return Object::op_Implicit(worldCamera) ? worldCamera : Camera::get_main();
}

// Returns how far along the ray the blocking object lies, or the largest float if nothing is hit,
// which then blocks no graphic of finite distance.
float GraphicRaycaster::BlockingDistance(Camera* eventCamera, const Ray& ray)
{
    float hitDistance = std::numeric_limits<float>::max();
    // The cast reaches as deep as the camera's view: clip planes at 1 and 501 give 500. Without a
    // camera a fixed 100 is used.
    const float distance = Object::op_Implicit(eventCamera)
        ? eventCamera->get_farClipPlane() - eventCamera->get_nearClipPlane()
        : 100.0f;
    if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All)
    {
        RaycastHit hit {};
        if (Physics::Raycast(ray, &hit, distance, m_BlockingMask))
            hitDistance = hit.m_Distance;
    }
    if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All)
    {
        const RaycastHit2D hit = Physics2D::Raycast(
            {ray.m_Origin.x, ray.m_Origin.y}, {ray.m_Direction.x, ray.m_Direction.y}, distance, m_BlockingMask);
        if (hit.m_Collider != nullptr)
            hitDistance = distance * hit.m_Fraction;
    }
    return hitDistance;
}

// Appends to results without clearing it, so hits already in the list stay. With no canvas it adds
// nothing.
void GraphicRaycaster::Raycast(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results)
{
    Canvas* canvas = GetCanvas();
    if (!Object::op_Implicit(canvas))
        return;
    Camera* camera = EventCameraOf(this);
    const bool hasCamera = Object::op_Implicit(camera);
    const Vector2 position = pointer->m_Position;
    Vector2 viewport {};
    // Without a camera the pointer is divided by the screen size: x 960 on a screen 1920 wide
    // gives 0.5.
    if (!hasCamera)
        viewport = {position.x / float(Screen::get_width()), position.y / float(Screen::get_height())};
    else
    {
        const Vector3 point = camera->ScreenToViewportPoint({position.x, position.y, 0.0f});
        viewport = {point.x, point.y};
    }
    // Outside the viewport (or off the number line) nothing is hit.
    if (!InUnitRange(viewport.x) || !InUnitRange(viewport.y))
        return;

    // The ray stays zero without a camera; the graphic loop below reads it only when there is one.
    Ray ray {};
    if (hasCamera)
        ray = camera->ScreenPointToRay({position.x, position.y, 0.0f});
    const int32_t mode = canvas->get_renderMode();
    float hitDistance = std::numeric_limits<float>::max();
    if (mode != kOverlay && m_BlockingObjects != BlockingObjects::None)
        hitDistance = BlockingDistance(camera, ray);

    // The list still holds the graphics of the previous call and RaycastGraphics only appends, so
    // it is emptied first.
    m_RaycastResults->Clear();
    RaycastGraphics(canvas, camera, position, m_RaycastResults);
    const Vector3 forward {0.0f, 0.0f, 1.0f};
    for (int32_t i = 0; i < m_RaycastResults->get_Count(); ++i)
    {
        Graphic* graphic = m_RaycastResults->get_Item(i);
        GameObject* gameObject = graphic->get_gameObject();
        Transform* transform = gameObject->get_transform();
        if (m_IgnoreReversedGraphics)
        {
            const Vector3 facing = transform->GetForwardAxis();
            const Vector3 view = hasCamera ? camera->get_transform()->GetForwardAxis() : forward;
            // The dot product must be above zero. A graphic facing the same way as the view gives
            // 1 and is kept, one turned by 180 degrees gives -1 and is dropped, and one seen
            // edge-on gives 0 and is dropped too.
            if (!(Vector3::DotProduct(view, facing) > 0.0f))
                continue;
        }
        float distance = 0.0f;
        if (hasCamera && mode != kOverlay)
        {
            const Vector3 normal = transform->GetForwardAxis();
            const Vector3 position3 = transform->get_position();
            const Vector3 toPlane {
                position3.x - ray.m_Origin.x, position3.y - ray.m_Origin.y, position3.z - ray.m_Origin.z};
            // Intersects the ray with the graphic's plane. With the ray origin at z -10, direction
            // (0, 0, 1) and a graphic at z 0 facing along z, this is 10 / 1 = 10. A negative
            // result means the plane lies behind the origin.
            distance = Vector3::DotProduct(normal, toPlane) / Vector3::DotProduct(normal, ray.m_Direction);
            // A ray along the plane gives no finite distance: such a hit has no place in the order.
            if (!std::isfinite(distance) || distance < 0.0f)
                continue;
        }
        // A tie goes to the blocker: with a blocker at 8, graphics at 8 or 10 are dropped and one
        // at 7 is kept.
        if (distance >= hitDistance)
            continue;
        RaycastHitRecord record {};
        record.m_GameObject = gameObject;
        record.module = this;
        record.distance = distance;
        // The index is the list's length before this record is added, so it keeps counting on from
        // hits that were already there.
        record.index = float(results->get_Count());
        record.depth = graphic->GetDepth();
        record.sortingLayer = canvas->get_sortingLayerID();
        record.sortingOrder = canvas->get_sortingOrder();
        record.screenPosition = position;
        results->Add(record);
    }
}

// Appends the hit-testable graphics of the canvas under the pointer, highest depth first. It
// checks neither facing nor blocking; Raycast does that with the result.
void GraphicRaycaster::RaycastGraphics(
    Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, managed::List<Graphic*>* results)
{
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = managed::List<Graphic*>::New();
    CanvasGraphicsRegistry::GraphicSet* graphics = CanvasGraphicsRegistry::GetGraphics(canvas);
    for (int32_t i = 0; i < graphics->get_Count(); ++i)
    {
        Graphic* graphic = graphics->get_Item(i);
        // The tests run from simple to costly: depth and switch, then the rectangle, then HitTest,
        // which walks up the parents. A depth of -1 is what GetDepth returns without a renderer.
        if (graphic->GetDepth() == -1 || !graphic->get_raycastTarget())
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(
                graphic->GetRectTransform(), pointerPosition, eventCamera))
            continue;
        if (Graphic::HitTestOf(graphic, pointerPosition, eventCamera))
            s_SortedGraphics->Add(graphic);
    }
    // Deepest first; graphics of equal depth come in no defined order.
    Graphic** first = s_SortedGraphics->items->Data();
    // Sorts the list's backing array in place, limited to the used count because the array may be
    // longer than the list. The swapped comparison gives descending order: depths 3, 7, 5 become
    // 7, 5, 3.
    std::sort(first, first + s_SortedGraphics->get_Count(),
        [](Graphic* a, Graphic* b) { return b->GetDepth() < a->GetDepth(); });
    for (int32_t i = 0; i < s_SortedGraphics->get_Count(); ++i)
        results->Add(s_SortedGraphics->get_Item(i));
    // Emptying the shared list is required: anything left in it would show up as a hit in the next
    // call, even for another canvas.
    s_SortedGraphics->Clear();
}

RADIR_MANAGED_ENUM(BlockingObjects, kWidgetsNamespace, "BlockingObjects")

RADIR_MANAGED_CLASS(GraphicRaycaster, RaycasterBase, kWidgetsNamespace, "GraphicRaycaster")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Event/Graphic Raycaster">);
    builder.AddAttribute<RequiredComponentsAttribute>(&MakeRequiredComponents<Canvas>);
    // The former names given for this field and the next let data saved under them still load.
    RADIR_FIELD(m_IgnoreReversedGraphics)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("ignoreReversedGraphics");
    RADIR_FIELD(m_BlockingObjects).Private().Attribute<SerializeField>().FormerlySerializedAs("blockingObjects");
    RADIR_FIELD(m_BlockingMask).Family().Attribute<SerializeField>();
    // The cached canvas is looked up again on demand and the result list is made by the
    // constructor, so neither is saved.
    RADIR_FIELD(m_Canvas).Private().NotSerialized();
    RADIR_FIELD(m_RaycastResults).Private().NotSerialized();
    RADIR_STATIC_FIELD(s_SortedGraphics).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(get_sortOrderPriority).Override();
    RADIR_METHOD(get_renderOrderPriority).Override();
    RADIR_METHOD(get_ignoreReversedGraphics);
    RADIR_METHOD(set_ignoreReversedGraphics);
    RADIR_METHOD(get_blockingObjects);
    RADIR_METHOD(set_blockingObjects);
    RADIR_METHOD(GetEventCamera).Override();
    RADIR_METHOD(Raycast).Override();
    RADIR_METHOD(RaycastGraphics);
}
} // namespace RadirEngine::UI
