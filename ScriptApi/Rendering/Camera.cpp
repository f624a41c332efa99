/*
 * Forwards camera properties, coordinate conversions and ray tests to the engine through internal
 * calls named by their managed signature, and runs the script handlers of a camera's frame.
 * Scalars, enums and object references cross by value; vectors, matrices, rays, colours and rects
 * cross by address, with struct results written into a local. Handlers form linked chains held in
 * three static fields shared by all cameras, and the Fire methods hand the camera being processed
 * to the matching chain. The blocks at the end register the types and their members with the
 * scripting runtime.
 */
#include "ScriptApi/Rendering/Camera.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/GameObject.h"

namespace RadirEngine
{
void CameraCallback::Invoke(Camera* camera)
{
    // The walk starts at this node, so invoking a later node runs only the rest of the chain. The
    // next link is read after the handler returns, so a node's link must stay intact while it
    // runs.
    for (CameraCallback* handler = this; handler != nullptr; handler = handler->next)
        reinterpret_cast<Function>(handler->function)(handler->target, camera);
}

CameraCallback* CameraCallback::Create(Function function, managed::Object* target)
{
    auto* handler = managed::New<CameraCallback>();
    // Stored untyped and cast back to Function in Invoke and Combine; a change to the Function
    // signature must reach every handler passed to Create.
    handler->function = reinterpret_cast<void*>(function);
    handler->target = target;
    handler->next = nullptr;
    return handler;
}

// Copies every node instead of linking second onto first, so both inputs keep their own chains.
// With first = A, B and second = C the result is a new A, B, C, while first still ends at B. A
// null input adds nothing, two nulls give null, and a handler present in both is kept twice and
// runs twice.
CameraCallback* CameraCallback::Combine(CameraCallback* first, CameraCallback* second)
{
    CameraCallback* head = nullptr;
    CameraCallback** tail = &head;
    for (CameraCallback* chain : {first, second})
    {
        for (CameraCallback* handler = chain; handler != nullptr; handler = handler->next)
        {
            *tail = Create(reinterpret_cast<Function>(handler->function), handler->target);
            // tail addresses the slot that takes the next node: head at first, then the next field
            // of the last copy. This spares a special case for the first node and carries the
            // order across from one chain to the other.
            tail = &(*tail)->next;
        }
    }
    return head;
}

// Builds both the member name and the engine name from Name: (float, depth) defines get_depth and
// calls "RadirEngine.Camera::get_depth()". Name must therefore match the engine's spelling
// exactly, and Type must match what the engine call returns.
#define RADIR_CAMERA_GETTER(Type, Name)                                                                                \
    Type Camera::get_##Name()                                                                                          \
    {                                                                                                                  \
        return RADIR_INTERNAL_CALL(Type(*)(Camera*), "RadirEngine.Camera::get_" #Name "()")(this);                     \
    }
// ManagedType is given separately because the engine name spells the parameter in managed terms:
// float becomes System.Single, and an Object* can stand for a RadirEngine.RenderTexture. A
// mismatch between the text and the C++ type is not caught by the compiler.
#define RADIR_CAMERA_SETTER(Type, Name, ManagedType)                                                                   \
    void Camera::set_##Name(Type value)                                                                                \
    {                                                                                                                  \
        RADIR_INTERNAL_CALL(void (*)(Camera*, Type), "RadirEngine.Camera::set_" #Name "(" ManagedType ")")(this, value); \
    }
// For structs, which the engine writes through a pointer instead of returning. The engine name
// gains the INTERNAL_ prefix and an & after the type, and the local starts zeroed before the call
// fills it.
#define RADIR_CAMERA_VALUE_GETTER(Type, Name, ManagedType)                                                             \
    Type Camera::get_##Name()                                                                                          \
    {                                                                                                                  \
        Type value {};                                                                                                 \
        RADIR_INTERNAL_CALL(void (*)(Camera*, Type*), "RadirEngine.Camera::INTERNAL_get_" #Name "(" ManagedType "&)")( \
            this, &value);                                                                                             \
        return value;                                                                                                  \
    }
// Passes the address of the by-value parameter, so the pointer is good only until the setter
// returns and the caller's own struct is out of reach.
#define RADIR_CAMERA_VALUE_SETTER(Type, Name, ManagedType)                                                             \
    void Camera::set_##Name(Type value)                                                                                \
    {                                                                                                                  \
        RADIR_INTERNAL_CALL(void (*)(Camera*, Type*), "RadirEngine.Camera::INTERNAL_set_" #Name "(" ManagedType "&)")( \
            this, &value);                                                                                             \
    }

// Each line must agree with a declaration in the header. Not every property has both halves:
// eventMask and pixelRect can only be read here, while hdr, projectionMatrix and
// useOcclusionCulling can only be written.
RADIR_CAMERA_GETTER(float, fieldOfView)
RADIR_CAMERA_SETTER(float, fieldOfView, "System.Single")
RADIR_CAMERA_GETTER(float, nearClipPlane)
RADIR_CAMERA_SETTER(float, nearClipPlane, "System.Single")
RADIR_CAMERA_GETTER(float, farClipPlane)
RADIR_CAMERA_SETTER(float, farClipPlane, "System.Single")
RADIR_CAMERA_SETTER(bool, hdr, "System.Boolean")
RADIR_CAMERA_GETTER(float, orthographicSize)
RADIR_CAMERA_SETTER(float, orthographicSize, "System.Single")
RADIR_CAMERA_GETTER(bool, orthographic)
RADIR_CAMERA_SETTER(bool, orthographic, "System.Boolean")
RADIR_CAMERA_GETTER(float, depth)
RADIR_CAMERA_SETTER(float, depth, "System.Single")
RADIR_CAMERA_GETTER(float, aspect)
RADIR_CAMERA_SETTER(float, aspect, "System.Single")
RADIR_CAMERA_GETTER(int32_t, cullingMask)
RADIR_CAMERA_SETTER(int32_t, cullingMask, "System.Int32")
RADIR_CAMERA_GETTER(int32_t, eventMask)
RADIR_CAMERA_VALUE_GETTER(Color, backgroundColor, "RadirEngine.Color")
RADIR_CAMERA_VALUE_SETTER(Color, backgroundColor, "RadirEngine.Color")
RADIR_CAMERA_VALUE_GETTER(Rect, pixelRect, "RadirEngine.Rect")
RADIR_CAMERA_GETTER(Object*, targetTexture)
RADIR_CAMERA_SETTER(Object*, targetTexture, "RadirEngine.RenderTexture")
RADIR_CAMERA_VALUE_GETTER(Matrix4x4, worldToCameraMatrix, "RadirEngine.Matrix4x4")
RADIR_CAMERA_VALUE_SETTER(Matrix4x4, worldToCameraMatrix, "RadirEngine.Matrix4x4")
RADIR_CAMERA_VALUE_SETTER(Matrix4x4, projectionMatrix, "RadirEngine.Matrix4x4")
RADIR_CAMERA_GETTER(CameraClearFlags, clearFlags)
RADIR_CAMERA_SETTER(CameraClearFlags, clearFlags, "RadirEngine.CameraClearFlags")
RADIR_CAMERA_SETTER(bool, useOcclusionCulling, "System.Boolean")
#undef RADIR_CAMERA_GETTER
#undef RADIR_CAMERA_SETTER
#undef RADIR_CAMERA_VALUE_GETTER
#undef RADIR_CAMERA_VALUE_SETTER

Vector3 Camera::WorldToViewportPoint(Vector3 position)
{
    Vector3 result {};
    // The adjacent literals join into one name with no spaces between the parameter types. The
    // instance appears there as the first parameter, as it does in the function pointer type.
    RADIR_INTERNAL_CALL(void (*)(Camera*, Vector3*, Vector3*),
        "RadirEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(RadirEngine.Camera,RadirEngine.Vector3&,"
        "RadirEngine.Vector3&)")(this, &position, &result);
    return result;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position)
{
    Vector3 result {};
    RADIR_INTERNAL_CALL(void (*)(Camera*, Vector3*, Vector3*),
        "RadirEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(RadirEngine.Camera,RadirEngine.Vector3&,"
        "RadirEngine.Vector3&)")(this, &position, &result);
    return result;
}

Ray Camera::ScreenPointToRay(Vector3 position)
{
    // The engine fills the ray directly, without passing through Ray::Construct, so nothing here
    // normalises its direction.
    Ray result {};
    RADIR_INTERNAL_CALL(void (*)(Camera*, Vector3*, Ray*),
        "RadirEngine.Camera::INTERNAL_CALL_ScreenPointToRay(RadirEngine.Camera,RadirEngine.Vector3&,RadirEngine.Ray&)")(
        this, &position, &result);
    return result;
}

Camera* Camera::get_main()
{
    // A static extern, so the function type has no leading Camera* and no instance is passed.
    return RADIR_INTERNAL_CALL(Camera * (*)(), "RadirEngine.Camera::get_main()")();
}

Camera* Camera::get_current()
{
    return RADIR_INTERNAL_CALL(Camera * (*)(), "RadirEngine.Camera::get_current()")();
}

int32_t Camera::get_allCamerasCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.Camera::get_allCamerasCount()")();
}

// The caller supplies the array; get_allCamerasCount offers a count to size it by.
int32_t Camera::GetAllCameras(CameraArray* cameras)
{
    return RADIR_INTERNAL_CALL(int32_t(*)(CameraArray*), "RadirEngine.Camera::GetAllCameras(RadirEngine.Camera[])")(
        cameras);
}

void Camera::Render()
{
    RADIR_INTERNAL_CALL(void (*)(Camera*), "RadirEngine.Camera::Render()")(this);
}

GameObject* Camera::RaycastTry(Ray ray, float distance, int32_t layerMask)
{
    // The final 0 is the QueryTriggerInteraction argument, passed as an int32_t and fixed here, so
    // callers cannot choose it. The 2D call below has no such parameter.
    return RADIR_INTERNAL_CALL(GameObject * (*)(Camera*, Ray*, float, int32_t, int32_t),
        "RadirEngine.Camera::INTERNAL_CALL_RaycastTry(RadirEngine.Camera,RadirEngine.Ray&,System.Single,System.Int32,"
        "RadirEngine.QueryTriggerInteraction)")(this, &ray, distance, layerMask, 0);
}

GameObject* Camera::RaycastTry2D(Ray ray, float distance, int32_t layerMask)
{
    return RADIR_INTERNAL_CALL(GameObject * (*)(Camera*, Ray*, float, int32_t),
        "RadirEngine.Camera::INTERNAL_CALL_RaycastTry2D(RadirEngine.Camera,RadirEngine.Ray&,System.Single,"
        "System.Int32)")(this, &ray, distance, layerMask);
}

Matrix4x4 Camera::CalculateObliqueMatrix(Vector4 clipPlane)
{
    Matrix4x4 result {};
    RADIR_INTERNAL_CALL(void (*)(Camera*, Vector4*, Matrix4x4*),
        "RadirEngine.Camera::INTERNAL_CALL_CalculateObliqueMatrix(RadirEngine.Camera,RadirEngine.Vector4&,"
        "RadirEngine.Matrix4x4&)")(this, &clipPlane, &result);
    return result;
}

// The null test is needed because an empty chain is a null pointer and Invoke starts from its own
// node. Since Combine builds a new chain, a handler that assigns a combined chain to onPreCull
// leaves the running one alone, and the change shows at the next firing.
void Camera::FireOnPreCull(Camera* camera)
{
    if (onPreCull != nullptr)
        onPreCull->Invoke(camera);
}

void Camera::FireOnPreRender(Camera* camera)
{
    if (onPreRender != nullptr)
        onPreRender->Invoke(camera);
}

void Camera::FireOnPostRender(Camera* camera)
{
    if (onPostRender != nullptr)
        onPostRender->Invoke(camera);
}

Component* GUILayer::HitTest(Vector3 screenPosition)
{
    // The position is a by-value copy, so the engine sees the address of this call's own vector.
    return RADIR_INTERNAL_CALL(Component * (*)(GUILayer*, Vector3*),
        "RadirEngine.GUILayer::INTERNAL_CALL_HitTest(RadirEngine.GUILayer,RadirEngine.Vector3&)")(this, &screenPosition);
}

RADIR_MANAGED_CLASS(CameraCallback, managed::Object, "", "CameraCallback")
{
    // Nested in Camera, which is why the namespace above is empty. Of the methods only Invoke is
    // registered; Create and Combine remain native helpers.
    builder.NestedIn<Camera>();
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_FIELD(next).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_ENUM(CameraClearFlags, "RadirEngine", "CameraClearFlags")

RADIR_MANAGED_CLASS(Camera, Behaviour, "RadirEngine", "Camera")
{
    // Unlike the callback's own fields, these carry no Private mark.
    RADIR_STATIC_FIELD(onPreCull);
    RADIR_STATIC_FIELD(onPreRender);
    RADIR_STATIC_FIELD(onPostRender);
    RADIR_METHOD(get_fieldOfView);
    RADIR_METHOD(set_fieldOfView);
    RADIR_METHOD(get_nearClipPlane);
    RADIR_METHOD(set_nearClipPlane);
    RADIR_METHOD(get_farClipPlane);
    RADIR_METHOD(set_farClipPlane);
    RADIR_METHOD(set_hdr);
    RADIR_METHOD(get_orthographicSize);
    RADIR_METHOD(set_orthographicSize);
    RADIR_METHOD(get_orthographic);
    RADIR_METHOD(set_orthographic);
    RADIR_METHOD(get_depth);
    RADIR_METHOD(set_depth);
    RADIR_METHOD(get_aspect);
    RADIR_METHOD(set_aspect);
    RADIR_METHOD(get_cullingMask);
    RADIR_METHOD(set_cullingMask);
    RADIR_METHOD(get_eventMask);
    RADIR_METHOD(get_backgroundColor);
    RADIR_METHOD(set_backgroundColor);
    RADIR_METHOD(get_pixelRect);
    RADIR_METHOD(get_targetTexture);
    RADIR_METHOD(set_targetTexture);
    RADIR_METHOD(get_worldToCameraMatrix);
    RADIR_METHOD(set_worldToCameraMatrix);
    RADIR_METHOD(set_projectionMatrix);
    RADIR_METHOD(get_clearFlags);
    RADIR_METHOD(set_clearFlags);
    RADIR_METHOD(WorldToViewportPoint);
    RADIR_METHOD(ScreenToViewportPoint);
    RADIR_METHOD(ScreenPointToRay);
    RADIR_METHOD(get_main);
    RADIR_METHOD(get_current);
    RADIR_METHOD(get_allCamerasCount);
    RADIR_METHOD(GetAllCameras);
    RADIR_METHOD(Render);
    RADIR_METHOD(set_useOcclusionCulling);
    // Private on the managed side only: the C++ struct leaves both ray tests open to native
    // callers.
    RADIR_METHOD(RaycastTry).Private();
    RADIR_METHOD(RaycastTry2D).Private();
    RADIR_METHOD(CalculateObliqueMatrix);
    // The engine looks these three up by name, so renaming one here or in the header breaks its
    // firing even though the code still compiles.
    RADIR_METHOD(FireOnPreCull).Private();
    RADIR_METHOD(FireOnPreRender).Private();
    RADIR_METHOD(FireOnPostRender).Private();
}

RADIR_MANAGED_CLASS(GUILayer, Behaviour, "RadirEngine", "GUILayer")
{
    RADIR_METHOD(HitTest);
}
} // namespace RadirEngine
