/*
 * Connects event kinds to handler interfaces through delegates. EventFunctions creates one
 * delegate for each kind, bound by name to a static function below; that function takes the
 * untyped event data, converts it to the type its handler expects and makes the virtual call. The
 * delegates and the handler list pool are created once and kept in static fields. Names looked up
 * as strings have to match the methods registered at the end.
 */
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"

#include <string>

namespace RadirEngine::UI
{
EventDispatch::HandlerListPool* EventDispatch::GetHandlerListPool()
{
    // Created on first use and shared by later callers.
    if (s_HandlerListPool == nullptr)
    {
        // Found by name and parameter count, so ClearHandlerList must stay registered below as a
        // static method with one parameter.
        const managed::Method* clear
            = managed::ClassOf<EventDispatch>()->FindMethod("ClearHandlerList", 1, managed::kSearchStaticOnly);
        s_HandlerListPool = HandlerListPool::New(nullptr, Events::EventAction<HandlerList*>::Create(nullptr, clear));
    }
    return s_HandlerListPool;
}

// Logs the mismatch and returns, so the caller can go on with other handlers. element must not be
// null, as its class supplies the received type's name.
void EventDispatch::LogHandlerOfWrongKind(managed::Class* expected, managed::Object* element)
{
    const std::string message = "Type " + expected->GetType()->GetFullName() + " expected, "
        + element->GetClass()->GetType()->GetFullName() + " received.";
    managed::Exception* exception = managed::CreateException(managed::ClassOf<managed::Exception>(), message.c_str());
    // Nested as the inner exception, so the log shows a failed cast as the cause beneath the
    // message with the two type names.
    exception->innerException
        = managed::CreateException(managed::ClassOf<managed::InvalidCastException>(), "Specified cast is not valid.");
    ScriptLog::Exception(exception);
}

// Unlike the handler mismatch above, this raises and so ends the dispatch. eventData must not be
// null, because the message reads its class.
void EventDispatch::RaiseEventDataOfWrongKind(managed::Object* eventData, managed::Class* expected)
{
    const std::string message = "Invalid type: " + eventData->GetClass()->GetType()->GetFullName()
        + " passed to event expecting " + expected->GetType()->GetFullName();
    managed::RaiseArgument(message.c_str());
}

namespace
{
template<class K> EventFunction<K>* Make(const char* name)
{
    // The lookup takes a static method with two parameters, the handler and the event data. The
    // compiler checks neither the name nor that K matches the function's handler type, so a new
    // entry needs both right.
    const managed::Method* method = managed::ClassOf<EventDispatch>()->FindMethod(name, 2, managed::kSearchStaticOnly);
    // A static function has no target object, hence the null.
    return EventFunction<K>::Create(nullptr, method);
}
} // namespace

void EventDispatch::EventFunctions()
{
    // The cancel delegate is assigned last, so it being set means the others are set too. A new
    // delegate has to be assigned above it, or this test could pass before that one exists.
    if (s_CancelHandler != nullptr)
        return;
    s_PointerEnterHandler = Make<PointerEnterHandler>("PointerEnterHandlerFunc");
    s_PointerExitHandler = Make<PointerExitHandler>("PointerExitHandlerFunc");
    s_PointerDownHandler = Make<PointerDownHandler>("PointerDownHandlerFunc");
    s_PointerUpHandler = Make<PointerUpHandler>("PointerUpHandlerFunc");
    s_PointerClickHandler = Make<PointerClickHandler>("PointerClickHandlerFunc");
    s_InitializeDragHandler = Make<InitializeDragHandler>("InitializeDragHandlerFunc");
    s_BeginDragHandler = Make<BeginDragHandler>("BeginDragHandlerFunc");
    s_DragHandler = Make<DragHandler>("DragHandlerFunc");
    s_EndDragHandler = Make<EndDragHandler>("EndDragHandlerFunc");
    s_DropHandler = Make<DropHandler>("DropHandlerFunc");
    s_ScrollHandler = Make<ScrollHandler>("ScrollHandlerFunc");
    s_UpdateSelectedHandler = Make<UpdateSelectedHandler>("UpdateSelectedHandlerFunc");
    s_SelectHandler = Make<SelectHandler>("SelectHandlerFunc");
    s_DeselectHandler = Make<DeselectHandler>("DeselectHandlerFunc");
    s_MoveHandler = Make<MoveHandler>("MoveHandlerFunc");
    s_SubmitHandler = Make<SubmitHandler>("SubmitHandlerFunc");
    s_CancelHandler = Make<CancelHandler>("CancelHandlerFunc");
}

// Lists root's own transform first and then its ancestors up to the top. For a button in a panel
// on a canvas the order is button, panel, canvas, so a walk from the front meets the nearest
// object first.
void EventDispatch::CollectParentChain(GameObject* root, managed::List<Transform*>* chain)
{
    // Cleared before the test, so a missing root gives an empty list and not the chain left from
    // an earlier call.
    chain->Clear();
    if (!RadirEngine::Object::op_Implicit(root))
        return;
    // The topmost transform has no parent, which ends the walk.
    for (Transform* t = root->get_transform(); t != nullptr; t = t->get_parent())
        chain->Add(t);
}

void EventDispatch::PointerEnterHandlerFunc(PointerEnterHandler* handler, managed::Object* eventData)
{
    // The data is checked while the arguments are evaluated, before the handler runs, so a handler
    // never starts with a record of the wrong type. The other pointer, drag, drop and scroll
    // functions follow this pattern.
    managed::CallVirtual<&PointerEnterHandler::HandlePointerEnter>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::PointerExitHandlerFunc(PointerExitHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&PointerExitHandler::HandlePointerExit>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::PointerDownHandlerFunc(PointerDownHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&PointerDownHandler::HandlePointerDown>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::PointerUpHandlerFunc(PointerUpHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&PointerUpHandler::HandlePointerUp>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::PointerClickHandlerFunc(PointerClickHandler* handler, managed::Object* eventData)
{
    // For a Toggle this ends in HandlePointerClick, which reads the button from the checked
    // record.
    managed::CallVirtual<&PointerClickHandler::HandlePointerClick>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::InitializeDragHandlerFunc(InitializeDragHandler* handler, managed::Object* eventData)
{
    // Drag events use the same record type as clicks, so the four drag functions and drop all
    // expect a PointerEventRecord.
    managed::CallVirtual<&InitializeDragHandler::HandleInitializeDrag>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::BeginDragHandlerFunc(BeginDragHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&BeginDragHandler::HandleBeginDrag>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::DragHandlerFunc(DragHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&DragHandler::HandleDrag>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::EndDragHandlerFunc(EndDragHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&EndDragHandler::HandleEndDrag>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::DropHandlerFunc(DropHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&DropHandler::HandleDrop>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::ScrollHandlerFunc(ScrollHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&ScrollHandler::HandleScroll>(handler, CheckEventData<PointerEventRecord>(eventData));
}

void EventDispatch::UpdateSelectedHandlerFunc(UpdateSelectedHandler* handler, managed::Object* eventData)
{
    // Needs only the base record, so the pointer is cast without a runtime test and the caller
    // must pass an EventData or a type derived from it. The same holds for select, deselect,
    // submit and cancel.
    managed::CallVirtual<&UpdateSelectedHandler::HandleUpdateSelected>(handler, static_cast<EventData*>(eventData));
}

void EventDispatch::SelectHandlerFunc(SelectHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&SelectHandler::HandleSelect>(handler, static_cast<EventData*>(eventData));
}

void EventDispatch::DeselectHandlerFunc(DeselectHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&DeselectHandler::HandleDeselect>(handler, static_cast<EventData*>(eventData));
}

void EventDispatch::MoveHandlerFunc(MoveHandler* handler, managed::Object* eventData)
{
    // The exception among the events that are not pointer events: a move needs a
    // NavigationEventData, so its type is checked.
    managed::CallVirtual<&MoveHandler::HandleMove>(handler, CheckEventData<NavigationEventData>(eventData));
}

void EventDispatch::SubmitHandlerFunc(SubmitHandler* handler, managed::Object* eventData)
{
    // A Toggle receives this in HandleSubmit, which ignores the record and flips the state.
    managed::CallVirtual<&SubmitHandler::HandleSubmit>(handler, static_cast<EventData*>(eventData));
}

void EventDispatch::CancelHandlerFunc(CancelHandler* handler, managed::Object* eventData)
{
    managed::CallVirtual<&CancelHandler::HandleCancel>(handler, static_cast<EventData*>(eventData));
}

// Declares no methods of its own, so it serves only as a type to test for or derive from.
RADIR_MANAGED_INTERFACE(IEventHandler, "RadirEngine.UI", "IEventHandler") { }

RADIR_MANAGED_CLASS(EventDispatch, managed::Object, "RadirEngine.UI", "EventDispatch")
{
    // Abstract and sealed together is how the managed runtime represents a static class: it can be
    // neither created nor derived from.
    builder.Abstract().Sealed();
    RADIR_STATIC_FIELD(s_HandlerListPool).Private();
    // Registered although private, because GetHandlerListPool finds it by name.
    RADIR_METHOD(ClearHandlerList).Private();
    RADIR_STATIC_FIELD(s_PointerEnterHandler).Private();
    RADIR_STATIC_FIELD(s_PointerExitHandler).Private();
    RADIR_STATIC_FIELD(s_PointerDownHandler).Private();
    RADIR_STATIC_FIELD(s_PointerUpHandler).Private();
    RADIR_STATIC_FIELD(s_PointerClickHandler).Private();
    RADIR_STATIC_FIELD(s_InitializeDragHandler).Private();
    RADIR_STATIC_FIELD(s_BeginDragHandler).Private();
    RADIR_STATIC_FIELD(s_DragHandler).Private();
    RADIR_STATIC_FIELD(s_EndDragHandler).Private();
    RADIR_STATIC_FIELD(s_DropHandler).Private();
    RADIR_STATIC_FIELD(s_ScrollHandler).Private();
    RADIR_STATIC_FIELD(s_UpdateSelectedHandler).Private();
    RADIR_STATIC_FIELD(s_SelectHandler).Private();
    RADIR_STATIC_FIELD(s_DeselectHandler).Private();
    RADIR_STATIC_FIELD(s_MoveHandler).Private();
    RADIR_STATIC_FIELD(s_SubmitHandler).Private();
    RADIR_STATIC_FIELD(s_CancelHandler).Private();
    // These names are the strings passed to Make in EventFunctions; renaming a function means
    // changing both places.
    RADIR_METHOD(PointerEnterHandlerFunc);
    RADIR_METHOD(PointerExitHandlerFunc);
    RADIR_METHOD(PointerDownHandlerFunc);
    RADIR_METHOD(PointerUpHandlerFunc);
    RADIR_METHOD(PointerClickHandlerFunc);
    RADIR_METHOD(InitializeDragHandlerFunc);
    RADIR_METHOD(BeginDragHandlerFunc);
    RADIR_METHOD(DragHandlerFunc);
    RADIR_METHOD(EndDragHandlerFunc);
    RADIR_METHOD(DropHandlerFunc);
    RADIR_METHOD(ScrollHandlerFunc);
    RADIR_METHOD(UpdateSelectedHandlerFunc);
    RADIR_METHOD(SelectHandlerFunc);
    RADIR_METHOD(DeselectHandlerFunc);
    RADIR_METHOD(MoveHandlerFunc);
    RADIR_METHOD(SubmitHandlerFunc);
    RADIR_METHOD(CancelHandlerFunc);
    RADIR_METHOD(get_pointerEnterHandler);
    RADIR_METHOD(get_pointerExitHandler);
    RADIR_METHOD(get_pointerDownHandler);
    RADIR_METHOD(get_pointerUpHandler);
    RADIR_METHOD(get_pointerClickHandler);
    RADIR_METHOD(get_initializeDragHandler);
    RADIR_METHOD(get_beginDragHandler);
    RADIR_METHOD(get_dragHandler);
    RADIR_METHOD(get_endDragHandler);
    RADIR_METHOD(get_dropHandler);
    RADIR_METHOD(get_scrollHandler);
    RADIR_METHOD(get_updateSelectedHandler);
    RADIR_METHOD(get_selectHandler);
    RADIR_METHOD(get_deselectHandler);
    RADIR_METHOD(get_moveHandler);
    RADIR_METHOD(get_submitHandler);
    RADIR_METHOD(get_cancelHandler);
    RADIR_METHOD(CollectParentChain);
}
} // namespace RadirEngine::UI
