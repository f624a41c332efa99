#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/IEventHandler.h"
#include "ScriptApi/Widgets/Pools/RecyclePool.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"

#include <cstdint>

namespace RadirEngine::UI
{
// Sends an event to the components of a game object that handle its kind T (an interface
// deriving from IEventHandler), or to the nearest such object up the hierarchy. Handler errors
// are logged and never stop the other handlers. Every temporary list comes from a pool, so a
// dispatch allocates nothing once the pools are warm; nested dispatches each take their own.
struct EventDispatch : managed::Object
{
    using HandlerList = managed::List<IEventHandler*>;
    using HandlerListPool = RecyclePool<HandlerList*>;

    static inline HandlerListPool* s_HandlerListPool = nullptr;

    // The event functions of the seventeen handler kinds, made once, in event-function table order
    // (0 pointer enter .. 16 cancel). The pointer and move functions check their record's kind first.
    static inline EventFunction<PointerEnterHandler>* s_PointerEnterHandler = nullptr;
    static inline EventFunction<PointerExitHandler>* s_PointerExitHandler = nullptr;
    static inline EventFunction<PointerDownHandler>* s_PointerDownHandler = nullptr;
    static inline EventFunction<PointerUpHandler>* s_PointerUpHandler = nullptr;
    static inline EventFunction<PointerClickHandler>* s_PointerClickHandler = nullptr;
    static inline EventFunction<InitializeDragHandler>* s_InitializeDragHandler = nullptr;
    static inline EventFunction<BeginDragHandler>* s_BeginDragHandler = nullptr;
    static inline EventFunction<DragHandler>* s_DragHandler = nullptr;
    static inline EventFunction<EndDragHandler>* s_EndDragHandler = nullptr;
    static inline EventFunction<DropHandler>* s_DropHandler = nullptr;
    static inline EventFunction<ScrollHandler>* s_ScrollHandler = nullptr;
    static inline EventFunction<UpdateSelectedHandler>* s_UpdateSelectedHandler = nullptr;
    static inline EventFunction<SelectHandler>* s_SelectHandler = nullptr;
    static inline EventFunction<DeselectHandler>* s_DeselectHandler = nullptr;
    static inline EventFunction<MoveHandler>* s_MoveHandler = nullptr;
    static inline EventFunction<SubmitHandler>* s_SubmitHandler = nullptr;
    static inline EventFunction<CancelHandler>* s_CancelHandler = nullptr;

    static void PointerEnterHandlerFunc(PointerEnterHandler* handler, managed::Object* eventData);
    static void PointerExitHandlerFunc(PointerExitHandler* handler, managed::Object* eventData);
    static void PointerDownHandlerFunc(PointerDownHandler* handler, managed::Object* eventData);
    static void PointerUpHandlerFunc(PointerUpHandler* handler, managed::Object* eventData);
    static void PointerClickHandlerFunc(PointerClickHandler* handler, managed::Object* eventData);
    static void InitializeDragHandlerFunc(InitializeDragHandler* handler, managed::Object* eventData);
    static void BeginDragHandlerFunc(BeginDragHandler* handler, managed::Object* eventData);
    static void DragHandlerFunc(DragHandler* handler, managed::Object* eventData);
    static void EndDragHandlerFunc(EndDragHandler* handler, managed::Object* eventData);
    static void DropHandlerFunc(DropHandler* handler, managed::Object* eventData);
    static void ScrollHandlerFunc(ScrollHandler* handler, managed::Object* eventData);
    static void UpdateSelectedHandlerFunc(UpdateSelectedHandler* handler, managed::Object* eventData);
    static void SelectHandlerFunc(SelectHandler* handler, managed::Object* eventData);
    static void DeselectHandlerFunc(DeselectHandler* handler, managed::Object* eventData);
    static void MoveHandlerFunc(MoveHandler* handler, managed::Object* eventData);
    static void SubmitHandlerFunc(SubmitHandler* handler, managed::Object* eventData);
    static void CancelHandlerFunc(CancelHandler* handler, managed::Object* eventData);
    static EventFunction<PointerEnterHandler>* get_pointerEnterHandler() { return EventFunctions(), s_PointerEnterHandler; }
    static EventFunction<PointerExitHandler>* get_pointerExitHandler() { return EventFunctions(), s_PointerExitHandler; }
    static EventFunction<PointerDownHandler>* get_pointerDownHandler() { return EventFunctions(), s_PointerDownHandler; }
    static EventFunction<PointerUpHandler>* get_pointerUpHandler() { return EventFunctions(), s_PointerUpHandler; }
    static EventFunction<PointerClickHandler>* get_pointerClickHandler() { return EventFunctions(), s_PointerClickHandler; }
    static EventFunction<InitializeDragHandler>* get_initializeDragHandler() { return EventFunctions(), s_InitializeDragHandler; }
    static EventFunction<BeginDragHandler>* get_beginDragHandler() { return EventFunctions(), s_BeginDragHandler; }
    static EventFunction<DragHandler>* get_dragHandler() { return EventFunctions(), s_DragHandler; }
    static EventFunction<EndDragHandler>* get_endDragHandler() { return EventFunctions(), s_EndDragHandler; }
    static EventFunction<DropHandler>* get_dropHandler() { return EventFunctions(), s_DropHandler; }
    static EventFunction<ScrollHandler>* get_scrollHandler() { return EventFunctions(), s_ScrollHandler; }
    static EventFunction<UpdateSelectedHandler>* get_updateSelectedHandler() { return EventFunctions(), s_UpdateSelectedHandler; }
    static EventFunction<SelectHandler>* get_selectHandler() { return EventFunctions(), s_SelectHandler; }
    static EventFunction<DeselectHandler>* get_deselectHandler() { return EventFunctions(), s_DeselectHandler; }
    static EventFunction<MoveHandler>* get_moveHandler() { return EventFunctions(), s_MoveHandler; }
    static EventFunction<SubmitHandler>* get_submitHandler() { return EventFunctions(), s_SubmitHandler; }
    static EventFunction<CancelHandler>* get_cancelHandler() { return EventFunctions(), s_CancelHandler; }
    // Makes the seventeen delegates on first use.
    static void EventFunctions();

    // Fills the list with the root's transform and its parents, nearest first; empty for none.
    static void CollectParentChain(GameObject* root, managed::List<Transform*>* chain);

    static HandlerListPool* GetHandlerListPool();
    static void ClearHandlerList(HandlerList* list) { list->Clear(); }

    // Calls the function on every handler of kind T on the target; true when there was one.
    template<class T> static bool Dispatch(GameObject* target, managed::Object* eventData, EventFunction<T>* function)
    {
        HandlerList* handlers = GetHandlerListPool()->Get();
        CollectHandlers<T>(target, handlers);
        // The count is read again before every step.
        for (int32_t i = 0; i < handlers->get_Count(); ++i)
        {
            IEventHandler* element = handlers->get_Item(i);
            if (!managed::IsInstanceOf(element, managed::ClassOf<T>()))
            {
                LogHandlerOfWrongKind(managed::ClassOf<T>(), element);
                continue;
            }
            try
            {
                if (function == nullptr)
                    managed::RaiseNullReference();
                function->Invoke(reinterpret_cast<T*>(element), eventData);
            }
            catch (const managed::ThrownException& thrown)
            {
                ScriptLog::Exception(thrown.GetException());
            }
        }
        const int32_t count = handlers->get_Count();
        GetHandlerListPool()->Release(handlers);
        return count > 0;
    }

    // Dispatches to the root, then to each parent in turn, up to the first object that had a
    // handler of kind T; that object, or none.
    template<class T>
    static GameObject* DispatchUpward(GameObject* root, managed::Object* eventData, EventFunction<T>* function)
    {
        // Each call walks a chain list of its own: a handler that dispatches upward again must
        // not rebuild the chain this walk reads.
        managed::List<Transform*>* chain = SharedListPool<Transform*>::Get();
        CollectParentChain(root, chain);
        GameObject* result = nullptr;
        for (int32_t i = 0; i < chain->get_Count() && result == nullptr; ++i)
        {
            if (Dispatch<T>(chain->get_Item(i)->get_gameObject(), eventData, function))
                result = chain->get_Item(i)->get_gameObject();
        }
        SharedListPool<Transform*>::Release(chain);
        return result;
    }

    // The root or its nearest ancestor that has a handler of kind T, or none.
    template<class T> static GameObject* FindHandlerUpward(GameObject* root)
    {
        if (!RadirEngine::Object::op_Implicit(root))
            return nullptr;
        for (Transform* t = root->get_transform(); t != nullptr; t = t->get_parent())
        {
            GameObject* gameObject = t->get_gameObject();
            if (HasHandler<T>(gameObject))
                return gameObject;
        }
        return nullptr;
    }

    template<class T> static bool HasHandler(GameObject* gameObject)
    {
        HandlerList* handlers = GetHandlerListPool()->Get();
        CollectHandlers<T>(gameObject, handlers);
        const bool found = handlers->get_Count() != 0;
        GetHandlerListPool()->Release(handlers);
        return found;
    }

    // Appends the components of an active game object that take events of kind T, in component
    // order; nothing for a missing or inactive object (the list is not cleared).
    template<class T> static void CollectHandlers(GameObject* gameObject, HandlerList* results)
    {
        if (results == nullptr)
            managed::RaiseArgumentNull("results");
        if (!RadirEngine::Object::op_Implicit(gameObject) || !gameObject->get_activeInHierarchy())
            return;
        managed::List<Component*>* components = SharedListPool<Component*>::Get();
        gameObject->GetComponents<Component>(components);
        for (int32_t i = 0; i < components->get_Count(); ++i)
        {
            Component* component = components->get_Item(i);
            if (AcceptsEvents<T>(component))
                results->Add(reinterpret_cast<IEventHandler*>(component));
        }
        SharedListPool<Component*>::Release(components);
    }

    // A component of kind T takes events while it is active and enabled, when it can be disabled.
    template<class T> static bool AcceptsEvents(Component* component)
    {
        if (!managed::IsInstanceOf(component, managed::ClassOf<T>()))
            return false;
        if (managed::IsInstanceOf(component, managed::ClassOf<Behaviour>()))
            return static_cast<Behaviour*>(component)->get_isActiveAndEnabled();
        return true;
    }

    // The event data as kind T; data of another kind raises System.ArgumentException, none
    // System.NullReferenceException.
    template<class T> static T* CheckEventData(managed::Object* eventData)
    {
        if (eventData == nullptr)
            managed::RaiseNullReference();
        if (!managed::IsInstanceOf(eventData, managed::ClassOf<T>()))
            RaiseEventDataOfWrongKind(eventData, managed::ClassOf<T>());
        return static_cast<T*>(eventData);
    }

    static void LogHandlerOfWrongKind(managed::Class* expected, managed::Object* element);
    [[noreturn]] static void RaiseEventDataOfWrongKind(managed::Object* eventData, managed::Class* expected);
};
RADIR_MANAGED_TYPE(EventDispatch);
} // namespace RadirEngine::UI
