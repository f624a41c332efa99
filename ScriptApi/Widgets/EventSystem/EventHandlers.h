/*
 * Declares the C++ side of the UI event handler interfaces, which serve as the type argument T of
 * EventDispatch's templates. The type chosen there decides both which components are collected and
 * which operation is called on them. The structs hold no data, and their tie to IEventHandler
 * exists only in the runtime registration, so EventDispatch converts between the two with
 * reinterpret_cast.
 */
#pragma once

#include "ScriptApi/Widgets/EventSystem/IEventHandler.h"

namespace RadirEngine::UI
{
// Forward declarations are enough, since the operations take the event data by pointer; code that
// reads the data must include the full types itself.
struct EventData;
struct NavigationEventData;
struct PointerEventRecord;

// The seventeen handler kinds of the UI events, one operation each. A component takes an event by
// implementing its kind; the event functions of EventDispatch call the operation (EventHandlers.cpp
// registers them, in the order of the event-function table).
struct PointerEnterHandler : managed::Object
{
    // Not virtual: a plain C++ call through this pointer runs the raising body in
    // EventHandlers.cpp, not the component's implementation.
    void HandlePointerEnter(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(PointerEnterHandler);

struct PointerExitHandler : managed::Object
{
    void HandlePointerExit(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(PointerExitHandler);

struct PointerDownHandler : managed::Object
{
    void HandlePointerDown(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(PointerDownHandler);

struct PointerUpHandler : managed::Object
{
    void HandlePointerUp(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(PointerUpHandler);

struct PointerClickHandler : managed::Object
{
    void HandlePointerClick(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(PointerClickHandler);

struct InitializeDragHandler : managed::Object
{
    void HandleInitializeDrag(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(InitializeDragHandler);

struct BeginDragHandler : managed::Object
{
    void HandleBeginDrag(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(BeginDragHandler);

struct DragHandler : managed::Object
{
    void HandleDrag(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(DragHandler);

struct EndDragHandler : managed::Object
{
    void HandleEndDrag(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(EndDragHandler);

struct DropHandler : managed::Object
{
    void HandleDrop(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(DropHandler);

struct ScrollHandler : managed::Object
{
    void HandleScroll(PointerEventRecord* eventData);
};
RADIR_MANAGED_TYPE(ScrollHandler);

struct UpdateSelectedHandler : managed::Object
{
    void HandleUpdateSelected(EventData* eventData);
};
RADIR_MANAGED_TYPE(UpdateSelectedHandler);

struct SelectHandler : managed::Object
{
    void HandleSelect(EventData* eventData);
};
RADIR_MANAGED_TYPE(SelectHandler);

// Sent by EventSystem::SelectObject to the old object while that object is still recorded as the
// current selection.
struct DeselectHandler : managed::Object
{
    void HandleDeselect(EventData* eventData);
};
RADIR_MANAGED_TYPE(DeselectHandler);

struct MoveHandler : managed::Object
{
    void HandleMove(NavigationEventData* eventData);
};
RADIR_MANAGED_TYPE(MoveHandler);

struct SubmitHandler : managed::Object
{
    void HandleSubmit(EventData* eventData);
};
RADIR_MANAGED_TYPE(SubmitHandler);

struct CancelHandler : managed::Object
{
    void HandleCancel(EventData* eventData);
};
RADIR_MANAGED_TYPE(CancelHandler);

} // namespace RadirEngine::UI
