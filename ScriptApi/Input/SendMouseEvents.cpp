/*
 * Finds what the pointer is over through each camera and turns changes between calls into mouse
 * messages. DoSendMouseEvents fills one current record per hit index, then SendEventsFor compares
 * it with the stored press and hover records for that index. Those records live in static managed
 * arrays made by StaticConstruct, so the entry points run EnsureMouseEventState before touching
 * them. SetMouseMoved makes the next pass skip the cameras, which leaves its hits empty.
 */
#include "ScriptApi/Input/SendMouseEvents.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Mathf.h"

#include <cmath>
#include <limits>

namespace RadirEngine
{
namespace
{
// The values index both kMouseMessageNames and s_MessageNames, so a new message needs its name at
// the same place in the table and must come before kMouseMessageCount.
enum MouseMessage
{
    kMouseDown,
    kMouseDrag,
    kMouseUp,
    kMouseUpAsButton,
    kMouseEnter,
    kMouseOver,
    kMouseExit,
    kMouseMessageCount,
};

const char* const kMouseMessageNames[kMouseMessageCount] = {
    "OnMouseDown",
    "OnMouseDrag",
    "OnMouseUp",
    "OnMouseUpAsButton",
    "OnMouseEnter",
    "OnMouseOver",
    "OnMouseExit",
};

// Native callers reach the class without the runtime's first-use initialisation.
void EnsureMouseEventState()
{
    managed::Exception* exception = nullptr;
    // StaticConstruct makes new record arrays, so running it again later would lose the current
    // hover and press.
    managed::ClassOf<SendMouseEvents>()->RunStaticConstructor(&exception);
}

managed::String* MouseMessageName(MouseMessage message)
{
    return SendMouseEvents::s_MessageNames->Data()[message];
}

constexpr SendMouseEventsHitRecord kNoHit {nullptr, nullptr};

// Minimum edges inside, maximum edges outside.
bool PixelRectContains(Rect rect, Vector3 point)
{
    // With x from 0 and width 100, 0 is inside and 100 is not, so two viewports side by side never
    // both claim their shared edge. The point's z is ignored.
    return point.x >= rect.GetMinX() && point.x < rect.GetMinX() + rect.GetWidth() && point.y >= rect.GetMinY()
        && point.y < rect.GetMinY() + rect.GetHeight();
}

// A camera that clears the screen hides what earlier cameras hit; others let a miss through.
void RecordCameraHit(SendMouseEventsHitRecord& slot, GameObject* hit, Camera* camera, CameraClearFlags clearFlags)
{
    // A later camera's hit replaces an earlier one. On a miss, Skybox or SolidColor empties the
    // slot, and other flags keep what is there.
    if (hit != nullptr)
        slot = {hit, camera};
    else if (clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor)
        slot = kNoHit;
}

void TestCamera(Camera* camera, Vector3 position, SendMouseEventsHitRecord* current)
{
    if (GUILayer* layer = camera->GetComponent<GUILayer>(); Object::op_Implicit(layer))
    {
        Component* element = layer->HitTest(position);
        // A camera with a GUI layer decides slot 0 alone, even on a miss and whatever its clear
        // flags; one without a layer leaves the slot as it was.
        current[0] = Object::op_Implicit(element) ? SendMouseEventsHitRecord {element->get_gameObject(), camera} : kNoHit;
    }
    const int32_t eventMask = camera->get_eventMask();
    // Returning here leaves slots 1 and 2 with the hits of earlier cameras.
    if (eventMask == 0)
        return;
    const Ray ray = camera->ScreenPointToRay(position);
    const float dz = ray.m_Direction.z;
    // Stretches the clip depth along a slanted ray: a depth of 100 with dz 0.5 needs a length of
    // 200. The absolute value allows for a negative dz, and a dz near zero becomes infinity
    // instead of a division by zero.
    const float distance = Mathf::NearlyEqual(0.0f, dz)
        ? std::numeric_limits<float>::infinity()
        : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / dz);
    // A layer must be both drawn by the camera and open to events: 0110 and 0011 leave 0010.
    const int32_t mask = camera->get_cullingMask() & eventMask;
    const CameraClearFlags clearFlags = camera->get_clearFlags();
    RecordCameraHit(current[1], camera->RaycastTry(ray, distance, mask), camera, clearFlags);
    RecordCameraHit(current[2], camera->RaycastTry2D(ray, distance, mask), camera, clearFlags);
}
} // namespace

void SendMouseEventsHitRecord::SendMessage(managed::String* name)
{
    if (target == nullptr)
        managed::RaiseNullReference();
    // Most objects handle only some of these messages, or none, so a missing receiver must not
    // count as an error.
    target->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
}

void SendMouseEvents::StaticConstruct()
{
    s_MouseUsed = false;
    m_LastHit = HitRecordArray::New(kHitIndexCount);
    m_MouseDownHit = HitRecordArray::New(kHitIndexCount);
    m_CurrentHit = HitRecordArray::New(kHitIndexCount);
    // Left null so that the first DoSendMouseEvents allocates it for the actual camera count.
    m_Cameras = nullptr;
    s_MessageNames = managed::ArrayOf<managed::String*>::New(kMouseMessageCount);
    for (int i = 0; i < kMouseMessageCount; ++i)
        s_MessageNames->Data()[i] = managed::String::NewFromUTF8(kMouseMessageNames[i]);
}

void SendMouseEvents::SetMouseMoved()
{
    EnsureMouseEventState();
    // Lasts for one pass: DoSendMouseEvents clears it at its end. In that pass the object last
    // hovered gets its exit message.
    s_MouseUsed = true;
}

void SendMouseEvents::DoSendMouseEvents(int32_t skipRenderTextureCameras)
{
    EnsureMouseEventState();
    const Vector3 position = Input::get_mousePosition();
    const int32_t count = Camera::get_allCamerasCount();
    // The array is reused while the count stays the same and refilled on every pass.
    if (m_Cameras == nullptr || int32_t(m_Cameras->GetLength()) != count)
        m_Cameras = CameraArray::New(uint32_t(count));
    Camera::GetAllCameras(m_Cameras);
    SendMouseEventsHitRecord* current = m_CurrentHit->Data();
    for (int32_t i = 0; i < kHitIndexCount; ++i)
        current[i] = kNoHit;
    if (!s_MouseUsed)
    {
        for (uint32_t i = 0; i < m_Cameras->GetLength(); ++i)
        {
            Camera* camera = m_Cameras->Data()[i];
            if (RadirEngine::Object::op_Equality(camera, nullptr))
                continue;
            if (skipRenderTextureCameras != 0 && camera->get_targetTexture() != nullptr)
                continue;
            // A camera whose viewport misses the pointer is skipped whole, so it cannot clear
            // earlier hits either.
            if (!PixelRectContains(camera->get_pixelRect(), position))
                continue;
            TestCamera(camera, position, current);
        }
    }
    // Empty slots are sent on too, since drag, release and exit depend on the stored records and
    // not on a current hit.
    for (int32_t i = 0; i < int32_t(m_CurrentHit->GetLength()); ++i)
        SendEventsFor(i, current[i]);
    s_MouseUsed = false;
}

// A press and its release pair up per hit index: the up message goes to whatever got the down
// message, and up-as-button only when the pointer is still over it.
void SendMouseEvents::SendEventsFor(int32_t hitIndex, SendMouseEventsHitRecord hit)
{
    EnsureMouseEventState();
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    // References into the arrays, so the assignments below last until the next pass.
    SendMouseEventsHitRecord& pressed = m_MouseDownHit->Data()[hitIndex];
    SendMouseEventsHitRecord& last = m_LastHit->Data()[hitIndex];
    if (down)
    {
        // A press over nothing records nothing, so no drag or release message follows from it.
        if (hit.IsValid())
        {
            pressed = hit;
            pressed.SendMessage(MouseMessageName(kMouseDown));
        }
    }
    else if (held)
    {
        // The drag goes to the pressed object even after the pointer has left it.
        if (pressed.IsValid())
            pressed.SendMessage(MouseMessageName(kMouseDrag));
    }
    else if (pressed.IsValid())
    {
        // The record is cleared only after both messages, because each is sent through it.
        if (hit.Equals(pressed))
            pressed.SendMessage(MouseMessageName(kMouseUpAsButton));
        pressed.SendMessage(MouseMessageName(kMouseUp));
        pressed = kNoHit;
    }

    // Moving from A to B sends exit to A, then enter and over to B. Staying on B sends only over,
    // and two empty records compare equal and send nothing.
    if (!hit.Equals(last))
    {
        if (last.IsValid())
            last.SendMessage(MouseMessageName(kMouseExit));
        if (hit.IsValid())
        {
            hit.SendMessage(MouseMessageName(kMouseEnter));
            hit.SendMessage(MouseMessageName(kMouseOver));
        }
    }
    else if (hit.IsValid())
        hit.SendMessage(MouseMessageName(kMouseOver));
    last = hit;
}

RADIR_MANAGED_STRUCT(SendMouseEventsHitRecord, "", "HitRecord")
{
    // Scripts see this type as HitRecord inside SendMouseEvents, which is why its own namespace is
    // empty.
    builder.NestedIn<SendMouseEvents>();
    RADIR_FIELD(target);
    RADIR_FIELD(camera);
    RADIR_METHOD(IsValid);
    RADIR_METHOD(Equals);
    RADIR_METHOD(SendMessage);
}

RADIR_MANAGED_CLASS(SendMouseEvents, managed::Object, "RadirEngine", "SendMouseEvents")
{
    builder.Sealed();
    RADIR_STATIC_FIELD(s_MouseUsed).Private();
    RADIR_STATIC_FIELD(m_LastHit).Private();
    RADIR_STATIC_FIELD(m_MouseDownHit).Private();
    RADIR_STATIC_FIELD(m_CurrentHit).Private();
    RADIR_STATIC_FIELD(m_Cameras).Private();
    RADIR_STATIC_FIELD(s_MessageNames).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(SetMouseMoved).Private();
    RADIR_METHOD(DoSendMouseEvents).Private();
    RADIR_METHOD(SendEventsFor);
}
} // namespace RadirEngine
