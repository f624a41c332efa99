#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"
#include "ScriptApi/Widgets/EventSystem/MouseState.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The base of the modules that handle pointers: one record per finger id and per mouse button,
// rebuilt each frame from the engine's input, with what lies under it; the hover, drag, press and
// release steps every pointer module shares.
struct PointerModuleBase : InputModuleBase
{
    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;
    // Presses on one target closer together than this count as one multi-click.
    static constexpr float kMultiClickSeconds = 0.3f;

    managed::Dictionary<int32_t, PointerEventRecord*>* m_PointerData;
    MouseState* m_MouseState;

    void Construct();

    // The record of the id; with `create` a new one is made for an unknown id, and `created` says so.
    PointerEventRecord* GetPointerRecord(int32_t id, bool create, bool& created);
    PointerEventRecord* GetLastPointerRecord(int32_t id);
    void RemovePointerRecord(PointerEventRecord* record);
    static void CopyPointerState(PointerEventRecord* from, PointerEventRecord* to);
    static ButtonFrameState GetButtonFrameState(int32_t buttonIndex);
    static bool ShouldStartDrag(Vector2 pressPosition, Vector2 currentPosition, float threshold, bool useThreshold);

    PointerEventRecord* GetTouchPointerRecord(Touch touch, bool& pressed, bool& released);
    MouseState* GetMouseState();
    MouseState* GetMouseState(int32_t id);
    void ProcessMove(PointerEventRecord* record);
    void ProcessDrag(PointerEventRecord* record);
    void ClearSelection();
    void DeselectIfSelectionChanged(GameObject* currentOverGo, EventData* pointerEvent);
    bool IsPointerOverObject(int32_t pointerId);
    managed::String* Describe();

    // Through the class's slots, so that a derived module's override runs.
    static MouseState* MouseStateOf(PointerModuleBase* module);
    static void ProcessMoveOf(PointerModuleBase* module, PointerEventRecord* record);
    static void ProcessDragOf(PointerModuleBase* module, PointerEventRecord* record);

    // The frame's touches as pointer events; whether there were any.
    bool ProcessTouchEvents();
    // The press part (when pressed) and then the release part (when released) of one touch.
    void ProcessTouchPress(PointerEventRecord* record, bool pressed, bool released);
    // The press and release steps touch and mouse share; `touch` picks the hover handling.
    void PressPointer(PointerEventRecord* record, bool touch);
    void ReleasePointer(PointerEventRecord* record, bool touch);

private:
    void FindCurrentHit(PointerEventRecord* record);
};
RADIR_MANAGED_TYPE(PointerModuleBase);
} // namespace RadirEngine::UI
