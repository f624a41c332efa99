#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Renderer.h"

#include <cstdint>

namespace Game
{
// A planar mirror: before a camera draws the mirror, a reflection camera of that camera renders
// the scene mirrored in the plane (clipped at it) into a texture on the mirror's material.
//
//          camera *                    the reflection camera sits at the camera's mirror image,
//                  \                   looks with its pitch flipped, and draws with culling
//   mirror  ========+========  <- plane (normal, d - clipPlaneOffset)
//                  /                   inverted because the mirrored view turns faces round
//        reflection *
//
// The mirror lives on layer 4, which reflection cameras never draw, so a reflection never asks
// the mirror to render again.
struct MirrorReflection : RadirEngine::MonoBehaviour
{
    using Camera = RadirEngine::Camera;
    using CameraMap = managed::Dictionary<Camera*, Camera*>;

    static constexpr int32_t kMirrorLayer = 4;
    static constexpr float kReflectionDepth = -100.0f;
    static constexpr const char* kTextureNamePrefix = "MirrorReflectionTexture-";
    static constexpr const char* kCameraNamePrefix = "MirrorReflectionCamera-";
    static constexpr const char* kCameraNameInfix = "-for-";
    static constexpr const char* kTextureProperty = "_ReflectionTex";

    RadirEngine::Renderer* mirrorRenderer;
    float clipPlaneOffset;
    int32_t reflectLayers;
    CameraMap* reflectionCameras;
    RadirEngine::RenderTexture* reflectionTexture;

    void Construct();
    void OnWillRenderObject();
    void OnDisable();
    Camera* ReflectionCameraFor(Camera* camera);

    // The reflection about the plane n.x x + n.y y + n.z z + d = 0 (n of unit length).
    static RadirEngine::Matrix4x4 ReflectionMatrix(RadirEngine::Vector4 plane);
    // The plane through `position` with `normal`, moved out by `offset`, in the space of
    // `worldToCamera`, as (normal, distance).
    static RadirEngine::Vector4 CameraSpacePlane(RadirEngine::Matrix4x4 worldToCamera, RadirEngine::Vector3 position,
        RadirEngine::Vector3 normal, float offset);

private:
    void MakeTexture();
    void RenderReflection(Camera* camera, Camera* reflection);
};
RADIR_MANAGED_TYPE(MirrorReflection);
} // namespace Game
