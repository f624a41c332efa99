#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"

#include <cstdint>

namespace RadirEngine
{
// What the pointer is over through one camera: a game object and the camera that found it.
struct SendMouseEventsHitRecord
{
    GameObject* target;
    Camera* camera;

    bool IsValid() { return Object::op_Inequality(target, nullptr) && Object::op_Inequality(camera, nullptr); }
    bool Equals(SendMouseEventsHitRecord other)
    {
        return Object::op_Equality(target, other.target) && Object::op_Equality(camera, other.camera);
    }
    void SendMessage(managed::String* name);
};
static_assert(sizeof(SendMouseEventsHitRecord) == 16);
RADIR_MANAGED_TYPE(SendMouseEventsHitRecord);

using HitRecordArray = managed::ArrayOf<SendMouseEventsHitRecord>;

// Turns the pointer into hover, press, drag and release messages for the objects under it, per
// hit index: 0 GUI layer, 1 3D physics, 2 2D physics. Nothing is allocated per frame unless the
// number of cameras changes.
struct SendMouseEvents : managed::Object
{
    static constexpr int32_t kHitIndexCount = 3;

    static inline bool s_MouseUsed = false;
    static inline HitRecordArray* m_LastHit = nullptr;
    static inline HitRecordArray* m_MouseDownHit = nullptr;
    static inline HitRecordArray* m_CurrentHit = nullptr;
    static inline CameraArray* m_Cameras = nullptr;
    // The message names, made once.
    static inline managed::ArrayOf<managed::String*>* s_MessageNames = nullptr;

    static void StaticConstruct();
    static void SetMouseMoved();
    static void DoSendMouseEvents(int32_t skipRenderTextureCameras);
    static void SendEventsFor(int32_t hitIndex, SendMouseEventsHitRecord hit);
};
RADIR_MANAGED_TYPE(SendMouseEvents);
} // namespace RadirEngine
