/*
 * Declares the record that input modules fill and event handlers read. A module refreshes
 * position, delta and current hit as input arrives, copies some of them into the press fields when
 * a press starts, and clears the press and drag fields on release. Most accessors are plain reads
 * and writes; SetPressTarget is the exception, since it also moves the old target along.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/RaycastHitRecord.h"

#include <cstdint>

namespace RadirEngine
{
struct Camera;
}

namespace RadirEngine::UI
{
enum class PointerButton : int32_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
};
RADIR_MANAGED_TYPE(PointerButton);

// The full state of one pointer (a finger or a mouse button), kept by its module from frame to
// frame: what it presses, hovers and drags, where it is and where its press began.
struct PointerEventRecord : EventData
{
    // The object that handles the press, which may be a parent of the one hit. Write it through
    // SetPressTarget, or m_LastPointerPress goes stale.
    GameObject* m_PointerPress;
    // GetHoveredObjects hands out this list itself, so changes made by a caller show up in the
    // record.
    managed::List<GameObject*>* hovered;
    GameObject* m_PointerEnter;
    // Compared with the next press target to decide whether a click count goes on or restarts at
    // 1.
    GameObject* m_LastPointerPress;
    // The object the ray hit at press time, before the search upward for a handler.
    GameObject* m_RawPointerPress;
    // Found at press time, before any drag has begun; m_Dragging tells whether one has.
    GameObject* m_PointerDrag;
    RaycastHitRecord m_PointerCurrentRaycast;
    // A copy of the current hit taken at press time; later movement does not change it.
    RaycastHitRecord m_PointerPressRaycast;
    // Set on press, cleared on release or when a drag takes over from a different press target.
    bool m_EligibleForClick;
    // Also the key of this record in the module's dictionary, and removal looks it up by this
    // value, so it must not change while the record is stored.
    int32_t m_PointerId;
    Vector2 m_Position;
    Vector2 m_Delta;
    // The point from which the drag threshold is measured.
    Vector2 m_PressPosition;
    Vector3 m_WorldPosition;
    Vector3 m_WorldNormal;
    // Unscaled time of the latest press, not of the release.
    float m_ClickTime;
    int32_t m_ClickCount;
    Vector2 m_ScrollDelta;
    bool m_UseDragThreshold;
    bool m_Dragging;
    PointerButton m_Button;

    void Construct(EventSystem* eventSystem);
    static PointerEventRecord* New(EventSystem* eventSystem);

    GameObject* GetPressTarget() { return m_PointerPress; }
    // Keeps the previous press target in lastPressTarget; the same target changes nothing.
    void SetPressTarget(GameObject* value);
    managed::List<GameObject*>* GetHoveredObjects() { return hovered; }
    GameObject* GetEnterTarget() { return m_PointerEnter; }
    void SetEnterTarget(GameObject* value) { m_PointerEnter = value; }
    GameObject* GetLastPressTarget() { return m_LastPointerPress; }
    void SetLastPressTarget(GameObject* value) { m_LastPointerPress = value; }
    GameObject* GetRawPressTarget() { return m_RawPointerPress; }
    void SetRawPressTarget(GameObject* value) { m_RawPointerPress = value; }
    GameObject* GetDragTarget() { return m_PointerDrag; }
    void SetDragTarget(GameObject* value) { m_PointerDrag = value; }
    // Returned by value: to change a field of the hit, edit the copy and pass it back to the
    // setter.
    RaycastHitRecord get_pointerCurrentRaycast() { return m_PointerCurrentRaycast; }
    void set_pointerCurrentRaycast(RaycastHitRecord value) { m_PointerCurrentRaycast = value; }
    RaycastHitRecord get_pointerPressRaycast() { return m_PointerPressRaycast; }
    void set_pointerPressRaycast(RaycastHitRecord value) { m_PointerPressRaycast = value; }
    bool GetClickEligible() { return m_EligibleForClick; }
    void SetClickEligible(bool value) { m_EligibleForClick = value; }
    int32_t GetPointerId() { return m_PointerId; }
    void SetPointerId(int32_t value) { m_PointerId = value; }
    Vector2 GetPosition() { return m_Position; }
    void SetPosition(Vector2 value) { m_Position = value; }
    Vector2 GetDelta() { return m_Delta; }
    void SetDelta(Vector2 value) { m_Delta = value; }
    Vector2 GetPressPosition() { return m_PressPosition; }
    void SetPressPosition(Vector2 value) { m_PressPosition = value; }
    static constexpr const char* kWorldPositionObsolete
        = "Use either pointerCurrentRaycast.worldPosition or pointerPressRaycast.worldPosition";
    static constexpr const char* kWorldNormalObsolete
        = "Use either pointerCurrentRaycast.worldNormal or pointerPressRaycast.worldNormal";
    Vector3 get_worldPosition() { return m_WorldPosition; }
    void set_worldPosition(Vector3 value) { m_WorldPosition = value; }
    Vector3 get_worldNormal() { return m_WorldNormal; }
    void set_worldNormal(Vector3 value) { m_WorldNormal = value; }
    float GetClickTime() { return m_ClickTime; }
    void SetClickTime(float value) { m_ClickTime = value; }
    int32_t GetClickCount() { return m_ClickCount; }
    void SetClickCount(int32_t value) { m_ClickCount = value; }
    Vector2 GetScrollDelta() { return m_ScrollDelta; }
    void SetScrollDelta(Vector2 value) { m_ScrollDelta = value; }
    bool GetUseDragThreshold() { return m_UseDragThreshold; }
    void SetUseDragThreshold(bool value) { m_UseDragThreshold = value; }
    bool GetDragging() { return m_Dragging; }
    void SetDragging(bool value) { m_Dragging = value; }
    PointerButton GetButton() { return m_Button; }
    void SetButton(PointerButton value) { m_Button = value; }

    // Squared length is enough for a test against zero. A delta of (0, 0) gives false, and
    // ProcessDrag then does nothing.
    bool IsMoving() { return Vector2::SquaredLengthOf(m_Delta) > 0.0f; }
    bool IsScrolling() { return Vector2::SquaredLengthOf(m_ScrollDelta) > 0.0f; }
    Camera* GetEnterCamera();
    Camera* GetPressCamera();
    managed::String* Describe();
    std::string DescribeText();
};
RADIR_MANAGED_TYPE(PointerEventRecord);
} // namespace RadirEngine::UI
