#pragma once

class Object;

// Events an object raises to its listeners.
enum ObjectEventType : int
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventWillDestroy = 2,
    kObjectEventAnimatorClearBindings = 3,
};

using ObjectEventCallback = void (*)(void* userData, Object* object, int eventType);

// One listener of an object's singly linked event list; entries come from the "EventManager"
// block pool, so the layout is part of the pool's block size.
struct ObjectEventList
{
    void* userData;
    ObjectEventList* next;
    ObjectEventCallback callback;
};
static_assert(sizeof(ObjectEventList) == 24, "event entries are 24-byte pool blocks");
