/*
 * Registers the UI event handler kinds with the scripting runtime as managed interfaces and gives
 * each C++ operation a body that only raises a missing-method error. The code comes in pairs: the
 * operation's body, then a registration block that names the interface, puts it under
 * IEventHandler and declares the operation abstract. The type checks in EventDispatch, which pick
 * the components that receive an event, rest on the classes described here.
 */
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
// Interface operations have no body of their own: only implementations are called.
void PointerEnterHandler::HandlePointerEnter(PointerEventRecord*)
{
    // Reached when a call lands on the interface's own body and not on a component's
    // implementation. Raising makes such a call visible, where an empty body would lose the event
    // silently.
    managed::RaiseMissingMethod("HandlePointerEnter");
}

RADIR_MANAGED_INTERFACE(PointerEnterHandler, kWidgetsNamespace, "PointerEnterHandler")
{
    // The C++ struct derives from managed::Object alone, so this line is what makes the kind an
    // IEventHandler to the runtime. EventDispatch relies on that when it keeps the components it
    // collects in a list of IEventHandler pointers.
    builder.AddInterface<IEventHandler>();
    // Abstract leaves the body to the implementing class. The compiler checks the name given here
    // against the struct, but not the string in the raise call above, so a rename must change that
    // string by hand.
    RADIR_METHOD(HandlePointerEnter).Abstract();
}

void PointerExitHandler::HandlePointerExit(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandlePointerExit");
}

RADIR_MANAGED_INTERFACE(PointerExitHandler, kWidgetsNamespace, "PointerExitHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandlePointerExit).Abstract();
}

void PointerDownHandler::HandlePointerDown(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandlePointerDown");
}

RADIR_MANAGED_INTERFACE(PointerDownHandler, kWidgetsNamespace, "PointerDownHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandlePointerDown).Abstract();
}

void PointerUpHandler::HandlePointerUp(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandlePointerUp");
}

RADIR_MANAGED_INTERFACE(PointerUpHandler, kWidgetsNamespace, "PointerUpHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandlePointerUp).Abstract();
}

void PointerClickHandler::HandlePointerClick(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandlePointerClick");
}

RADIR_MANAGED_INTERFACE(PointerClickHandler, kWidgetsNamespace, "PointerClickHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandlePointerClick).Abstract();
}

void InitializeDragHandler::HandleInitializeDrag(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandleInitializeDrag");
}

RADIR_MANAGED_INTERFACE(InitializeDragHandler, kWidgetsNamespace, "InitializeDragHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleInitializeDrag).Abstract();
}

void BeginDragHandler::HandleBeginDrag(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandleBeginDrag");
}

// No kind inherits from another: a component that implements only this one is not collected for
// the initialize-drag, drag or end-drag events and must implement those kinds separately.
RADIR_MANAGED_INTERFACE(BeginDragHandler, kWidgetsNamespace, "BeginDragHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleBeginDrag).Abstract();
}

void DragHandler::HandleDrag(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandleDrag");
}

RADIR_MANAGED_INTERFACE(DragHandler, kWidgetsNamespace, "DragHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleDrag).Abstract();
}

void EndDragHandler::HandleEndDrag(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandleEndDrag");
}

RADIR_MANAGED_INTERFACE(EndDragHandler, kWidgetsNamespace, "EndDragHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleEndDrag).Abstract();
}

void DropHandler::HandleDrop(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandleDrop");
}

RADIR_MANAGED_INTERFACE(DropHandler, kWidgetsNamespace, "DropHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleDrop).Abstract();
}

void ScrollHandler::HandleScroll(PointerEventRecord*)
{
    managed::RaiseMissingMethod("HandleScroll");
}

RADIR_MANAGED_INTERFACE(ScrollHandler, kWidgetsNamespace, "ScrollHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleScroll).Abstract();
}

void UpdateSelectedHandler::HandleUpdateSelected(EventData*)
{
    managed::RaiseMissingMethod("HandleUpdateSelected");
}

RADIR_MANAGED_INTERFACE(UpdateSelectedHandler, kWidgetsNamespace, "UpdateSelectedHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleUpdateSelected).Abstract();
}

// Takes the plain EventData, not a pointer record, because a selection can also be made from code:
// EventSystem::SelectObject then passes its cached EventData.
void SelectHandler::HandleSelect(EventData*)
{
    managed::RaiseMissingMethod("HandleSelect");
}

RADIR_MANAGED_INTERFACE(SelectHandler, kWidgetsNamespace, "SelectHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleSelect).Abstract();
}

void DeselectHandler::HandleDeselect(EventData*)
{
    managed::RaiseMissingMethod("HandleDeselect");
}

RADIR_MANAGED_INTERFACE(DeselectHandler, kWidgetsNamespace, "DeselectHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleDeselect).Abstract();
}

// The one operation here that takes navigation data, so its event must be dispatched with a
// NavigationEventData.
void MoveHandler::HandleMove(NavigationEventData*)
{
    managed::RaiseMissingMethod("HandleMove");
}

RADIR_MANAGED_INTERFACE(MoveHandler, kWidgetsNamespace, "MoveHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleMove).Abstract();
}

void SubmitHandler::HandleSubmit(EventData*)
{
    managed::RaiseMissingMethod("HandleSubmit");
}

RADIR_MANAGED_INTERFACE(SubmitHandler, kWidgetsNamespace, "SubmitHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleSubmit).Abstract();
}

void CancelHandler::HandleCancel(EventData*)
{
    managed::RaiseMissingMethod("HandleCancel");
}

// A further kind needs the same pair of blocks here, its struct and RADIR_MANAGED_TYPE line in the
// header, and an event function with its getter in EventDispatch.
RADIR_MANAGED_INTERFACE(CancelHandler, kWidgetsNamespace, "CancelHandler")
{
    builder.AddInterface<IEventHandler>();
    RADIR_METHOD(HandleCancel).Abstract();
}

} // namespace RadirEngine::UI
