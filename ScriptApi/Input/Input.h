#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// One touch of the frame, copied byte for byte from the native touch list.
struct Touch
{
    int32_t m_FingerId;
    Vector2 m_Position;
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    float m_TimeDelta;
    int32_t m_TapCount;
    int32_t m_Phase; // 0 began, 1 moved, 2 stationary, 3 ended, 4 canceled
    int32_t m_Type; // 0 direct, 1 indirect, 2 stylus
    float m_Pressure;
    float m_MaximumPossiblePressure;
    float m_Radius;
    float m_RadiusVariance;
    float m_AltitudeAngle;
    float m_AzimuthAngle;

    int32_t GetFingerId() { return m_FingerId; }
    Vector2 GetScreenPosition() { return m_Position; }
    Vector2 GetDeltaPosition() { return m_PositionDelta; }
    int32_t GetPhase() { return m_Phase; }
    int32_t GetTouchType() { return m_Type; }
};
static_assert(sizeof(Touch) == 68);
static_assert(offsetof(Touch, m_Phase) == 36);
RADIR_MANAGED_TYPE(Touch);

enum class IMECompositionMode : int32_t
{
    Auto = 0,
    On = 1,
    Off = 2,
};
RADIR_MANAGED_TYPE(IMECompositionMode);

// The frame's input state; every query is an internal call.
struct Input : managed::Object
{
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyDownString(managed::String* name);
    static bool GetKeyDown(int32_t key) { return GetKeyDownInt(key); }
    static bool GetKeyDown(managed::String* name) { return GetKeyDownString(name); }
    static float GetAxis(managed::String* axisName);
    static float GetAxisRaw(managed::String* axisName);
    static bool GetButton(managed::String* buttonName);
    static bool GetButtonDown(managed::String* buttonName);
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static void ResetInputAxes();
    static Vector3 get_mousePosition();
    static Vector2 get_mouseScrollDelta();
    static bool get_mousePresent();
    static bool get_anyKey();
    static int32_t get_touchCount();
    static Touch GetTouch(int32_t index);
    static void set_multiTouchEnabled(bool enabled);
    static void set_imeCompositionMode(IMECompositionMode mode);
    static managed::String* get_compositionString();
    static void set_compositionCursorPos(Vector2 position);
    // A snapshot: one internal call per touch; frequent callers use the count and index form.
    static managed::ArrayOf<Touch>* GetAllTouches();
    static bool IsTouchSupported() { return true; }
};
RADIR_MANAGED_TYPE(Input);
} // namespace RadirEngine
