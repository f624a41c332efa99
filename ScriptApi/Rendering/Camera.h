#pragma once

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Physics/Ray.h"

#include <cstdint>

namespace RadirEngine
{
struct Camera;

// A handler of a camera's frame; handlers run in the order added.
struct CameraCallback : managed::Object
{
    using Function = void (*)(managed::Object* target, Camera* camera);
    void* function;
    managed::Object* target;
    CameraCallback* next;

    void Invoke(Camera* camera);
    static CameraCallback* Create(Function function, managed::Object* target);
    // A new chain: the handlers of `first`, then those of `second`.
    static CameraCallback* Combine(CameraCallback* first, CameraCallback* second);
};
RADIR_MANAGED_TYPE(CameraCallback);

enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};
RADIR_MANAGED_TYPE(CameraClearFlags);

using CameraArray = managed::ArrayOf<Camera*>;

// The script face of the camera component; its externs are the cameras' engine calls (one the
// engine has not registered raises System.MissingMethodException on use).
struct Camera : Behaviour
{
    static inline CameraCallback* onPreCull = nullptr;
    static inline CameraCallback* onPreRender = nullptr;
    static inline CameraCallback* onPostRender = nullptr;

    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    void set_hdr(bool value);
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    float get_depth();
    void set_depth(float value);
    float get_aspect();
    void set_aspect(float value);
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    Color get_backgroundColor();
    void set_backgroundColor(Color value);
    Rect get_pixelRect();
    Object* get_targetTexture();
    void set_targetTexture(Object* texture);
    Matrix4x4 get_worldToCameraMatrix();
    void set_worldToCameraMatrix(Matrix4x4 value);
    void set_projectionMatrix(Matrix4x4 value);
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);
    static Camera* get_main();
    static Camera* get_current();
    static int32_t get_allCamerasCount();
    static int32_t GetAllCameras(CameraArray* cameras);
    void Render();
    void set_useOcclusionCulling(bool value);
    // The game object hit first by the ray within the distance, or null.
    GameObject* RaycastTry(Ray ray, float distance, int32_t layerMask);
    GameObject* RaycastTry2D(Ray ray, float distance, int32_t layerMask);
    Matrix4x4 CalculateObliqueMatrix(Vector4 clipPlane);

    // The engine fires these by name around each camera's culling and rendering.
    static void FireOnPreCull(Camera* camera);
    static void FireOnPreRender(Camera* camera);
    static void FireOnPostRender(Camera* camera);
};
RADIR_MANAGED_TYPE(Camera);

// The hit test of GUI elements through a camera.
struct GUILayer : Behaviour
{
    // The GUI element's component under the screen position, or null.
    Component* HitTest(Vector3 screenPosition);
};
RADIR_MANAGED_TYPE(GUILayer);
} // namespace RadirEngine
