/*
 * Draws the scene mirrored in the object's plane each time a camera is about to draw the mirror.
 * OnWillRenderObject finds the drawing camera, ReflectionCameraFor gets or builds its partner, and
 * RenderReflection poses that partner and renders it at once. The partners are cached per viewing
 * camera but share one texture, so each render replaces the last picture just before it is needed.
 * OnDisable destroys texture and partners together, and the next draw rebuilds them.
 */
#include "Game/Play/Camera/MirrorReflection.h"

#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Screen.h"

#include <string>

namespace Game
{
using RadirEngine::Matrix4x4;
using RadirEngine::Vector3;
using RadirEngine::Vector4;

void MirrorReflection::Construct()
{
    clipPlaneOffset = 0.07f;
    reflectLayers = -1;
    reflectionCameras = CameraMap::New();
}

// Applied to a point this is p - 2(n.p + d)n; the bottom row stays 0, 0, 0, 1. For the plane y =
// 3, given as (0, 1, 0, -3), m11 is -1 and m13 is 6, so a point at y 5 lands at y 1.
Matrix4x4 MirrorReflection::ReflectionMatrix(Vector4 plane)
{
    Matrix4x4 r {};
    r.m00 = 1.0f - 2.0f * plane.x * plane.x;
    r.m01 = -2.0f * plane.x * plane.y;
    r.m02 = -2.0f * plane.x * plane.z;
    r.m03 = -2.0f * plane.w * plane.x;
    r.m10 = -2.0f * plane.y * plane.x;
    r.m11 = 1.0f - 2.0f * plane.y * plane.y;
    r.m12 = -2.0f * plane.y * plane.z;
    r.m13 = -2.0f * plane.w * plane.y;
    r.m20 = -2.0f * plane.z * plane.x;
    r.m21 = -2.0f * plane.z * plane.y;
    r.m22 = 1.0f - 2.0f * plane.z * plane.z;
    r.m23 = -2.0f * plane.w * plane.z;
    r.m33 = 1.0f;
    return r;
}

// Point and normal are taken into camera space separately, and the last component is chosen so
// that the moved point satisfies n.p + w = 0. The normal is made unit length again in case the
// matrix scales.
Vector4 MirrorReflection::CameraSpacePlane(Matrix4x4 worldToCamera, Vector3 position, Vector3 normal, float offset)
{
    const Vector3 offsetPosition = Vector3::op_Addition(position, Vector3::op_Multiply(normal, offset));
    const Vector3 cameraPosition = worldToCamera.MultiplyPoint(offsetPosition);
    const Vector3 cameraNormal = Vector3::UnitVectorOf(worldToCamera.MultiplyVector(normal));
    return {cameraNormal.x, cameraNormal.y, cameraNormal.z, -Vector3::DotProduct(cameraPosition, cameraNormal)};
}

void MirrorReflection::OnWillRenderObject()
{
    if (!get_enabled() || !SceneSetup::IsLive(mirrorRenderer) || !mirrorRenderer->get_enabled())
        return;
    // MakeTexture writes to this material without a check of its own, so a mirror lacking one
    // stops here.
    RadirEngine::Material* shared = mirrorRenderer->get_sharedMaterial();
    if (!SceneSetup::IsLive(shared))
        return;
    Camera* current = Camera::get_current();
    if (!SceneSetup::IsLive(current))
        return;
    Camera* reflection = ReflectionCameraFor(current);
    reflection->set_depth(kReflectionDepth);
    RenderReflection(current, reflection);
}

void MirrorReflection::RenderReflection(Camera* camera, Camera* reflection)
{
    RadirEngine::Transform* own = get_transform();
    const Vector3 position = own->get_position();
    const Vector3 normal = Vector3::op_UnaryNegation(own->GetForwardAxis());

    reflection->set_clearFlags(camera->get_clearFlags());
    reflection->set_backgroundColor(camera->get_backgroundColor());
    reflection->set_farClipPlane(camera->get_farClipPlane());
    reflection->set_nearClipPlane(camera->get_nearClipPlane());
    reflection->set_orthographic(camera->get_orthographic());
    reflection->set_fieldOfView(camera->get_fieldOfView());
    reflection->set_aspect(camera->get_aspect());
    reflection->set_orthographicSize(camera->get_orthographicSize());

    // Subtracting the offset moves the plane out along the normal: with the normal up, position y
    // 2 and offset 0.07, d is -2.07 and a camera at y 5 mirrors to y -0.86.
    const float d = -Vector3::DotProduct(normal, position) - clipPlaneOffset;
    Matrix4x4 mirror = ReflectionMatrix({normal.x, normal.y, normal.z, d});
    RadirEngine::Transform* cameraTransform = camera->get_transform();
    const Vector3 oldPosition = cameraTransform->get_position();
    const Vector3 newPosition = mirror.MultiplyPoint(oldPosition);
    // World points are mirrored first and then seen through the source camera's view. This must
    // precede the clip plane, which is built in the new view's space.
    reflection->set_worldToCameraMatrix(Matrix4x4::Multiply(camera->get_worldToCameraMatrix(), mirror));
    const Vector4 clip
        = CameraSpacePlane(reflection->get_worldToCameraMatrix(), position, normal, clipPlaneOffset);
    // The oblique projection uses the mirror as near plane, which cuts away geometry behind it
    // that would otherwise cover the reflection.
    reflection->set_projectionMatrix(camera->CalculateObliqueMatrix(clip));

    // Culling is global state, so it is inverted only around this render and set back to false
    // below for the cameras that follow.
    RadirEngine::GL::set_invertCulling(true);
    RadirEngine::Transform* reflectionTransform = reflection->get_transform();
    reflectionTransform->set_position(newPosition);
    const Vector3 euler = cameraTransform->GetWorldEulerAngles();
    reflectionTransform->SetWorldEulerAngles({-euler.x, euler.y, euler.z});
    reflection->Render();
    reflectionTransform->set_position(oldPosition);
    RadirEngine::GL::set_invertCulling(false);
}

// The texture's size is fixed when it is made: half the screen, halved again below the top
// graphics level.
void MirrorReflection::MakeTexture()
{
    // On a 1920 x 1080 screen level 2 gives 960 x 540 and other levels 480 x 270.
    const int32_t k = GameSettings::get_GraphicsLevel() == 2 ? 1 : 2;
    reflectionTexture = managed::New<RadirEngine::RenderTexture>();
    reflectionTexture->Construct(
        RadirEngine::Screen::get_width() / 2 / k, RadirEngine::Screen::get_height() / 2 / k, 8);
    reflectionTexture->set_name(
        managed::String::NewFromUTF8(kTextureNamePrefix + std::to_string(GetInstanceID())));
    reflectionTexture->set_isPowerOfTwo(true);
    reflectionTexture->set_hideFlags(RadirEngine::HideFlags::DontSave);
    mirrorRenderer->get_sharedMaterial()->SetTextureByName(
        managed::String::NewFromUTF8(kTextureProperty), reflectionTexture);
}

MirrorReflection::Camera* MirrorReflection::ReflectionCameraFor(Camera* camera)
{
    // The texture has to exist before a new camera is given it as target.
    if (!SceneSetup::IsLive(reflectionTexture))
        MakeTexture();
    if (reflectionCameras == nullptr)
        reflectionCameras = CameraMap::New();
    Camera* reflection = nullptr;
    // An entry may outlive its camera; a dead one falls through and is replaced under the same
    // key.
    if (reflectionCameras->TryGetValue(camera, reflection) && SceneSetup::IsLive(reflection))
        return reflection;

    const std::string name = kCameraNamePrefix + std::to_string(GetInstanceID()) + kCameraNameInfix
        + std::to_string(camera->GetInstanceID());
    auto* holder = managed::New<RadirEngine::GameObject>();
    holder->set_name(managed::String::NewFromUTF8(name));
    reflection = holder->AddComponent<Camera>();
    // Kept disabled, so it draws only when RenderReflection calls Render.
    reflection->set_enabled(false);
    RadirEngine::Transform* own = get_transform();
    holder->get_transform()->set_position(own->get_position());
    holder->get_transform()->set_rotation(own->get_rotation());
    reflection->set_targetTexture(reflectionTexture);
    // Clears bit 4 (value 16) from the mask; with reflectLayers at -1 every other layer stays.
    reflection->set_cullingMask(reflectLayers & ~(1 << kMirrorLayer));
    reflection->set_useOcclusionCulling(false);
    reflection->set_hdr(false);
    holder->set_hideFlags(RadirEngine::HideFlags::HideAndDontSave);
    reflectionCameras->set_Item(camera, reflection);
    return reflection;
}

void MirrorReflection::OnDisable()
{
    if (SceneSetup::IsLive(reflectionTexture))
        RadirEngine::Object::DestroyImmediateNoAssets(reflectionTexture);
    reflectionTexture = nullptr;
    if (reflectionCameras == nullptr)
        return;
    // The map is walked through its value slots (freed ones hold null): no enumerator object.
    for (int32_t i = 0; i < reflectionCameras->used; ++i)
    {
        Camera* reflection = reflectionCameras->values->Data()[i];
        if (SceneSetup::IsLive(reflection))
            RadirEngine::Object::DestroyImmediateNoAssets(reflection->get_gameObject());
    }
    reflectionCameras->Clear();
}

RADIR_MANAGED_CLASS(MirrorReflection, RadirEngine::MonoBehaviour, kGameNamespace, "MirrorReflection")
{
    RADIR_FIELD(mirrorRenderer);
    RADIR_FIELD(clipPlaneOffset);
    RADIR_FIELD(reflectLayers);
    RADIR_FIELD(reflectionCameras).Private();
    RADIR_FIELD(reflectionTexture).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(OnWillRenderObject).Private();
    RADIR_METHOD(OnDisable).Private();
}
} // namespace Game
