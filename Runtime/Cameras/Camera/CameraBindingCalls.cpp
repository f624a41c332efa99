/*
 * Connects the script classes to the native camera, GUI layer and material blit.
 * RegisterCameraBindingCalls hands the runtime a table pairing script method names with the
 * functions above it. A typical function turns the script object into its native one, forwards the
 * call, and then returns a plain value, writes a struct through the caller's pointer or wraps a
 * native object for script. The 3D and 2D event raycasts share one preparation step, and the
 * camera list is filled against the same count that script can query. No state is kept here, so
 * each call works from the native objects and managers as they are at that moment.
 */
#include "Runtime/Cameras/Camera/CameraBindingCalls.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/GUI/GUIElement.h"
#include "Runtime/Cameras/GUI/GUILayer.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"
#include "Runtime/Player/Modules/IRaycast.h"
#include "Runtime/Player/Modules/RaycastHit2D.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <cmath>

namespace
{
// Gives a reference, so the bindings that use it have no null case of their own. Static functions
// such as CameraGetMain have no self and do not come through here.
Camera& SelfCamera(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Camera>(self);
}

// Managed setters and getters of plain values, one pair per property.
#define RADIR_CAMERA_PROPERTY(Type, Name, Getter, Setter)                                                              \
    Type CameraGet_##Name(ScriptingObjectPtr self)                                                                     \
    {                                                                                                                  \
        return Type(SelfCamera(self).Getter());                                                                        \
    }                                                                                                                  \
    void CameraSet_##Name(ScriptingObjectPtr self, Type value)                                                         \
    {                                                                                                                  \
        SelfCamera(self).Setter(value);                                                                                \
    }
// Each line expands to two functions, here CameraGet_fieldOfView and CameraSet_fieldOfView. The
// second argument becomes part of those names, so renaming it also means changing the matching
// entries in the table at the end.
RADIR_CAMERA_PROPERTY(float, fieldOfView, GetFov, SetFov)
RADIR_CAMERA_PROPERTY(float, nearClipPlane, GetNear, SetNear)
RADIR_CAMERA_PROPERTY(float, farClipPlane, GetFar, SetFar)
RADIR_CAMERA_PROPERTY(float, orthographicSize, GetOrthographicSize, SetOrthographicSize)
RADIR_CAMERA_PROPERTY(bool, orthographic, GetOrthographic, SetOrthographic)
RADIR_CAMERA_PROPERTY(float, depth, GetDepth, SetDepth)
RADIR_CAMERA_PROPERTY(float, aspect, GetAspect, SetAspect)
#undef RADIR_CAMERA_PROPERTY

void CameraSetHDR(ScriptingObjectPtr self, bool value)
{
    SelfCamera(self).SetHDR(value);
}

void CameraSetUseOcclusionCulling(ScriptingObjectPtr self, bool value)
{
    SelfCamera(self).SetUseOcclusionCulling(value);
}

// Layer masks are unsigned in the camera but signed in script, and the cast keeps the bits. A mask
// with all 32 layers set reads as -1 in script, and the setter turns -1 back into 0xFFFFFFFF.
int32_t CameraGetCullingMask(ScriptingObjectPtr self)
{
    return int32_t(SelfCamera(self).GetCullingMask());
}

void CameraSetCullingMask(ScriptingObjectPtr self, int32_t mask)
{
    SelfCamera(self).SetCullingMask(uint32_t(mask));
}

// Only a getter is bound for this mask. PrepareCameraEventRay reads the same value when it narrows
// the layers of an event raycast.
int32_t CameraGetEventMask(ScriptingObjectPtr self)
{
    return int32_t(SelfCamera(self).GetEventMask());
}

int32_t CameraGetClearFlags(ScriptingObjectPtr self)
{
    return int32_t(SelfCamera(self).GetClearFlags());
}

void CameraSetClearFlags(ScriptingObjectPtr self, int32_t flags)
{
    SelfCamera(self).SetClearFlags(uint32_t(flags));
}

// Structs travel through a pointer owned by the caller instead of a return value. The pixel
// rectangle, matrix and point bindings below follow the same form, with const pointers for inputs.
void CameraGetBackgroundColor(ScriptingObjectPtr self, ColorRGBAf* color)
{
    *color = SelfCamera(self).GetBackgroundColor();
}

void CameraSetBackgroundColor(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    SelfCamera(self).SetBackgroundColor(*color);
}

void CameraGetPixelRect(ScriptingObjectPtr self, Rectf* rect)
{
    *rect = SelfCamera(self).GetPixelRect();
}

ScriptingObjectPtr CameraGetTargetTexture(ScriptingObjectPtr self)
{
    return GetManagedWrapper(SelfCamera(self).GetTargetTexture());
}

void CameraSetTargetTexture(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    // A null script reference is a valid argument and skips the native pointer lookup. The cast
    // then goes by the type of the native object, so a texture that is not a render texture never
    // reaches the camera as one.
    Object* native = texture != nullptr ? ScriptingObjectGetCachedPtr(texture) : nullptr;
    SelfCamera(self).SetTargetTexture(Object::DynamicCast<RenderTexture>(native));
}

void CameraGetWorldToCameraMatrix(ScriptingObjectPtr self, Matrix4x4f* matrix)
{
    *matrix = SelfCamera(self).GetWorldToCameraMatrix();
}

void CameraSetWorldToCameraMatrix(ScriptingObjectPtr self, const Matrix4x4f* matrix)
{
    SelfCamera(self).SetWorldToCameraMatrix(*matrix);
}

void CameraSetProjectionMatrix(ScriptingObjectPtr self, const Matrix4x4f* matrix)
{
    SelfCamera(self).SetProjectionMatrix(*matrix);
}

void CameraWorldToViewportPoint(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    *result = SelfCamera(self).WorldToViewportPoint(*position);
}

void CameraScreenToViewportPoint(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    *result = SelfCamera(self).ScreenToViewportPoint(*position);
}

// Only x and y of the position are used; z has no effect on the ray.
void CameraScreenPointToRay(ScriptingObjectPtr self, const Vector3f* position, Ray* result)
{
    *result = SelfCamera(self).ScreenPointToRay(position->x, position->y);
}

ScriptingObjectPtr CameraGetMain()
{
    return GetManagedWrapper(Camera::GetMain());
}

ScriptingObjectPtr CameraGetCurrent()
{
    // The manager may not exist, in which case script sees null, as if no camera were rendering.
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? GetManagedWrapper(manager->GetCurrentCamera()) : nullptr;
}

int32_t CameraGetAllCamerasCount()
{
    RenderManager* manager = GetRenderManagerPtr();
    // The total covers cameras drawing to the screen and those drawing elsewhere, the same two
    // lists that CameraGetAllCameras walks. Without a manager it is 0.
    return manager != nullptr ? int32_t(manager->GetOnscreenCameras().size() + manager->GetOffscreenCameras().size())
                              : 0;
}

// Fills an array allocated by the caller and returns how many slots hold cameras. With 3 cameras
// and an array of 5, slots 0 to 2 are filled, slots 3 and 4 become null and the result is 3.
int32_t CameraGetAllCameras(ScriptingArrayPtr cameras)
{
    // Both checks rely on the raise functions not returning, because the code after them uses the
    // array and writes to it without testing again.
    if (cameras == nullptr)
        RaiseNullReference("cameras");
    // Taken from the function script uses to size its array, so an array sized by that property
    // passes the length check as long as no camera was added in between.
    const int32_t count = CameraGetAllCamerasCount();
    const uint32_t length = ScriptingArrayGetLength(cameras);
    if (length < uint32_t(count))
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
    // Shared by both loops: after the cameras are written it marks the first unused slot.
    uint32_t index = 0;
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // On-screen cameras come first, then off-screen ones. The lists hold instance IDs, not
        // pointers, so each entry is looked up by ID to get its script object.
        for (const RenderManager::CameraList* list : {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
        {
            for (int32_t id : *list)
                ScriptingArraySetRef(cameras, index++, GetManagedWrapperForInstanceID(id));
        }
    }
    // A reused array may still hold cameras from an earlier, longer result. Clearing the tail
    // keeps those references from being read as current or kept alive by the array.
    for (; index < length; ++index)
        ScriptingArraySetRef(cameras, index, nullptr);
    return count;
}

// P with row 2 replaced so that the near plane becomes the given camera-space plane.
void CameraCalculateObliqueMatrix(ScriptingObjectPtr self, const Vector4f* plane, Matrix4x4f* result)
{
    // Stays untouched while the result is built. The last loop needs row 3 of this matrix, and the
    // result starts as a separate copy of it.
    const Matrix4x4f& projection = SelfCamera(self).GetProjectionMatrix();
    Matrix4x4f inverse;
    InvertMatrixGeneral(projection, inverse);
    const auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
    // Takes the clip-space point on the far plane (z = 1, w = 1) at the corner picked by the signs
    // of the plane's x and y, and carries it back to camera space. A zero component picks the
    // middle of that axis.
    const Vector4f q = inverse.MultiplyVector4(Vector4f(sign(plane->x), sign(plane->y), 1.0f, 1.0f));
    const float dot = plane->x * q.x + plane->y * q.y + plane->z * q.z + plane->w * q.w;
    // Chosen so that q keeps its place on the far plane. The new row gives 2 - w at q, and w is 1
    // there, so z is 1 as well. A point on the given plane contributes 0 and gets z = -w, which is
    // the near plane.
    const float scale = 2.0f / dot;
    *result = projection;
    const float values[4] = {plane->x, plane->y, plane->z, plane->w};
    // For a symmetric perspective with far 10, row 3 is (0, 0, -1, 0). The plane (0, 0, -1, -2)
    // gives q = (0, 0, -1, 0.1), dot 0.8 and scale 2.5, so row 2 becomes (0, 0, -1.5, -5). At
    // camera z = -2 that yields -2 / 2 = -1, and at z = -10 it yields 10 / 10 = 1.
    for (int column = 0; column < 4; ++column)
        result->Get(2, column) = scale * values[column] - projection.Get(3, column);
}

void CameraRender(ScriptingObjectPtr self)
{
    Camera::StandaloneRender(SelfCamera(self), kRenderFlagSetTarget, nullptr, "");
}

// The ray of a mouse-event cast with a unit direction, and the layers it may hit: the caller's
// mask within the camera's culling and event masks, never the ignore-raycast layer. False when
// the cast cannot hit anything.
bool PrepareCameraEventRay(
    const Camera& camera, const Ray& ray, float distance, int32_t callerMask, Ray& unitRay, int32_t& layerMask)
{
    // Written as a negated comparison so that a NaN distance is refused along with zero, tiny and
    // negative ones.
    if (!(distance >= 1.1920929e-7f))
        return false;
    const float length = Magnitude(ray.direction);
    // The same form refuses NaN lengths, and it keeps the division below away from a zero
    // direction. The outputs are not written on either early return, so callers may use them only
    // after true.
    if (!(length > 1e-5f))
        return false;
    // Only the direction is normalised; the distance is left alone. With a unit direction the
    // caller's distance measures real length, whatever the size of the direction passed in.
    unitRay = Ray(ray.origin, ray.direction / length);
    // A layer must be set in all three masks. With a caller mask of -1, a culling mask of 0x7 and
    // a full event mask, the result is 0x3, because bit 2 (value 4) is always removed.
    layerMask = int32_t(uint32_t(callerMask) & camera.GetCullingMask() & camera.GetEventMask() & ~(1u << 2));
    return true;
}

// Returns the game object hit, or null when there is no physics module, the ray is unusable or
// nothing is hit. Script cannot tell these cases apart.
ScriptingObjectPtr CameraRaycastTry(
    ScriptingObjectPtr self, const Ray* ray, float distance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    const auto& camera = SelfCamera(self);
    IRaycast* raycast = GetIRaycast();
    Ray unitRay;
    int32_t layers = 0;
    // The module is tested first, and the short circuit means the ray is prepared only when
    // something can use it.
    if (raycast == nullptr || !PrepareCameraEventRay(camera, *ray, distance, layerMask, unitRay, layers))
        return nullptr;
    RaycastHit hit {};
    if (!raycast->Raycast(unitRay, layers, QueryTriggerInteraction(queryTriggerInteraction), hit, distance))
        return nullptr;
    return GetManagedWrapper(raycast->GetHitGameObject(hit));
}

// Follows the same steps as CameraRaycastTry but asks the 2D module, whose cast takes no trigger
// setting.
ScriptingObjectPtr CameraRaycastTry2D(ScriptingObjectPtr self, const Ray* ray, float distance, int32_t layerMask)
{
    IPhysics2D* physics = GetIPhysics2D();
    Ray unitRay;
    int32_t layers = 0;
    if (physics == nullptr || !PrepareCameraEventRay(SelfCamera(self), *ray, distance, layerMask, unitRay, layers))
        return nullptr;
    RaycastHit2D hit {};
    if (!physics->Raycast(unitRay, layers, hit, distance))
        return nullptr;
    return GetManagedWrapper(physics->GetHitGameObject(hit));
}

// Here self is a GUI layer, not a camera, so it is converted directly instead of through
// SelfCamera.
ScriptingObjectPtr GUILayerHitTest(ScriptingObjectPtr self, const Vector3f* screenPosition)
{
    return GetManagedWrapper(ScriptingObjectToNative<GUILayer>(self)->HitTest(*screenPosition));
}

// Graphics.Blit through a material: the material is required; no destination is the screen.
void GraphicsInternalBlitMaterial(ScriptingObjectPtr source, ScriptingObjectPtr destination,
    ScriptingObjectPtr material, int32_t pass, bool setTarget)
{
    // A null reference and an object that is not a material both end up as null here, so they
    // raise the same exception.
    auto* blitMaterial
        = material != nullptr ? Object::DynamicCast<Radir::Material>(ScriptingObjectGetCachedPtr(material)) : nullptr;
    // Must come before the blit, which takes the material by reference.
    if (blitMaterial == nullptr)
        RaiseArgumentException("material is null");
    // Source and destination are optional, unlike the material. A source that is not a texture, or
    // a destination that is not a render texture, is passed on as null just like a missing one.
    Texture* from = source != nullptr ? Object::DynamicCast<Texture>(ScriptingObjectGetCachedPtr(source)) : nullptr;
    RenderTexture* to = destination != nullptr
        ? Object::DynamicCast<RenderTexture>(ScriptingObjectGetCachedPtr(destination))
        : nullptr;
    BlitWithMaterial(from, to, *blitMaterial, pass, setTarget);
}
} // namespace

void RegisterCameraBindingCalls()
{
    // Entries are paired by string, so the compiler cannot notice a misspelt name or a signature
    // that differs from the script declaration. In this table the INTERNAL_ names mark functions
    // that pass structs by pointer. A new binding stays unreachable from script until it is listed
    // here.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Graphics::Internal_BlitMaterial", GraphicsInternalBlitMaterial),
        RADIR_ENGINE_CALL("Camera::get_fieldOfView", CameraGet_fieldOfView),
        RADIR_ENGINE_CALL("Camera::set_fieldOfView", CameraSet_fieldOfView),
        RADIR_ENGINE_CALL("Camera::get_nearClipPlane", CameraGet_nearClipPlane),
        RADIR_ENGINE_CALL("Camera::set_nearClipPlane", CameraSet_nearClipPlane),
        RADIR_ENGINE_CALL("Camera::get_farClipPlane", CameraGet_farClipPlane),
        RADIR_ENGINE_CALL("Camera::set_farClipPlane", CameraSet_farClipPlane),
        RADIR_ENGINE_CALL("Camera::set_hdr", CameraSetHDR),
        RADIR_ENGINE_CALL("Camera::get_orthographicSize", CameraGet_orthographicSize),
        RADIR_ENGINE_CALL("Camera::set_orthographicSize", CameraSet_orthographicSize),
        RADIR_ENGINE_CALL("Camera::get_orthographic", CameraGet_orthographic),
        RADIR_ENGINE_CALL("Camera::set_orthographic", CameraSet_orthographic),
        RADIR_ENGINE_CALL("Camera::get_depth", CameraGet_depth),
        RADIR_ENGINE_CALL("Camera::set_depth", CameraSet_depth),
        RADIR_ENGINE_CALL("Camera::get_aspect", CameraGet_aspect),
        RADIR_ENGINE_CALL("Camera::set_aspect", CameraSet_aspect),
        RADIR_ENGINE_CALL("Camera::get_cullingMask", CameraGetCullingMask),
        RADIR_ENGINE_CALL("Camera::set_cullingMask", CameraSetCullingMask),
        RADIR_ENGINE_CALL("Camera::get_eventMask", CameraGetEventMask),
        RADIR_ENGINE_CALL("Camera::INTERNAL_get_backgroundColor", CameraGetBackgroundColor),
        RADIR_ENGINE_CALL("Camera::INTERNAL_set_backgroundColor", CameraSetBackgroundColor),
        RADIR_ENGINE_CALL("Camera::INTERNAL_get_pixelRect", CameraGetPixelRect),
        RADIR_ENGINE_CALL("Camera::get_targetTexture", CameraGetTargetTexture),
        RADIR_ENGINE_CALL("Camera::set_targetTexture", CameraSetTargetTexture),
        RADIR_ENGINE_CALL("Camera::INTERNAL_get_worldToCameraMatrix", CameraGetWorldToCameraMatrix),
        RADIR_ENGINE_CALL("Camera::INTERNAL_set_worldToCameraMatrix", CameraSetWorldToCameraMatrix),
        RADIR_ENGINE_CALL("Camera::INTERNAL_set_projectionMatrix", CameraSetProjectionMatrix),
        RADIR_ENGINE_CALL("Camera::get_clearFlags", CameraGetClearFlags),
        RADIR_ENGINE_CALL("Camera::set_clearFlags", CameraSetClearFlags),
        RADIR_ENGINE_CALL("Camera::set_useOcclusionCulling", CameraSetUseOcclusionCulling),
        RADIR_ENGINE_CALL("Camera::INTERNAL_CALL_WorldToViewportPoint", CameraWorldToViewportPoint),
        RADIR_ENGINE_CALL("Camera::INTERNAL_CALL_ScreenToViewportPoint", CameraScreenToViewportPoint),
        RADIR_ENGINE_CALL("Camera::INTERNAL_CALL_ScreenPointToRay", CameraScreenPointToRay),
        RADIR_ENGINE_CALL("Camera::get_main", CameraGetMain),
        RADIR_ENGINE_CALL("Camera::get_current", CameraGetCurrent),
        RADIR_ENGINE_CALL("Camera::get_allCamerasCount", CameraGetAllCamerasCount),
        RADIR_ENGINE_CALL("Camera::GetAllCameras", CameraGetAllCameras),
        RADIR_ENGINE_CALL("Camera::Render", CameraRender),
        RADIR_ENGINE_CALL("Camera::INTERNAL_CALL_RaycastTry", CameraRaycastTry),
        RADIR_ENGINE_CALL("Camera::INTERNAL_CALL_RaycastTry2D", CameraRaycastTry2D),
        RADIR_ENGINE_CALL("Camera::INTERNAL_CALL_CalculateObliqueMatrix", CameraCalculateObliqueMatrix),
        RADIR_ENGINE_CALL("GUILayer::INTERNAL_CALL_HitTest", GUILayerHitTest),
    };
    ScriptingAddInternalCalls(calls);
}
