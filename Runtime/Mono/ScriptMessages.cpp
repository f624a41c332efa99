/*
 * Calls script methods by name on a game object, up its chain of parents or down its
 * sub-hierarchy, and routes plug-in messages into the same code. The send to a single object does
 * the calling, and the two walks are built on it and combine its answers. Script code runs in the
 * middle of each walk, so object ids are carried across the calls and turned back into pointers
 * afterwards. The receiver installed last finds one object by path, boxes the plain argument and
 * uses the single-object send.
 */
#include "Runtime/Mono/ScriptMessages.h"

#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

namespace
{
bool GameObjectExists(InstanceID instanceID)
{
    return Object::IDToPointer(instanceID) != nullptr;
}
} // namespace

bool SendMessageToGameObject(Radir::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    // Tested once, before the first call: a method that deactivates the object doesn't keep the
    // remaining scripts from being called.
    if (!gameObject.IsActiveInHierarchy())
        return false;
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    bool called = false;
    // The count is read again on each pass because a called method may add or remove components,
    // and an old count could index past the end.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The exact class id is what makes the unchecked cast below valid.
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
        ScriptingMethodPtr method = behaviour.FindMethodByName(methodName);
        if (method == nullptr)
            continue;
        behaviour.CallMethodOrStartCoroutine(method, value);
        called = true;
        // The id was taken before any call, so this test doesn't touch gameObject, which may be
        // gone. Returning here also keeps the loop condition from reading it.
        if (!GameObjectExists(gameObjectID))
            return true;
    }
    return called;
}

bool SendMessageUpwardsFromGameObject(Radir::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    bool called = false;
    InstanceID current = gameObject.GetInstanceID();
    while (Radir::GameObject* object = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(current)))
    {
        // An inactive object answers false but doesn't end the walk, so its parent is still tried.
        called |= SendMessageToGameObject(*object, methodName, value);
        // Looked up again because the call may have destroyed the object. The parent is read only
        // now, so a method that moves the object to another parent changes where the walk goes
        // next.
        object = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(current));
        Transform* transform = object != nullptr ? object->GetTransform() : nullptr;
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        if (parent == nullptr || parent->GetGameObjectPtr() == nullptr)
            break;
        current = parent->GetGameObjectPtr()->GetInstanceID();
    }
    return called;
}

bool BroadcastMessageFromGameObject(Radir::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    // The children as they are before any method runs: those the called methods add are not
    // visited, those they destroy are skipped.
    dynamic_array<InstanceID> children(kMemTempAlloc);
    if (Transform* transform = gameObject.GetTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (Radir::GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                children.push_back(child->GetInstanceID());
        }
    }
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    bool called = SendMessageToGameObject(gameObject, methodName, value);
    if (!GameObjectExists(gameObjectID))
        return called;
    // Depth first: for A with children B and C, the order is A, B, everything below B, then C.
    // Each child lists its own children only when its turn comes.
    for (InstanceID childID : children)
    {
        if (Radir::GameObject* child = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(childID)))
            called |= BroadcastMessageFromGameObject(*child, methodName, value);
    }
    return called;
}

namespace
{
void* FindGameObjectForMessage(const char* name)
{
    // The pointer leaves as void* made from a GameObject*, the same type SendQueuedMessage casts
    // it back to. The two functions must keep agreeing on it.
    Transform* transform = FindGameObjectByPath(name);
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

// Plain values box as the script types they stand for; arrays are not passed.
ScriptingObjectPtr MessageValueToScripting(const ScriptMessageValue& argument)
{
    switch (argument.type)
    {
        case ScriptMessageValue::kInteger:
            return ScriptingValueBox(GetScriptingManager().GetCommonClasses().int32, &argument.integerValue);
        case ScriptMessageValue::kFloat:
            return ScriptingValueBox(GetScriptingManager().GetCommonClasses().single, &argument.floatValue);
        case ScriptMessageValue::kString:
            return ScriptingStringNew(argument.stringValue.c_str());
        default:
            return nullptr;
    }
}

bool SendQueuedMessage(void* object, const char* methodName, const ScriptMessageValue& argument)
{
    return SendMessageToGameObject(
        *static_cast<Radir::GameObject*>(object), methodName, MessageValueToScripting(argument));
}
} // namespace

void InstallScriptMessageReceiver()
{
    // Static because only its address is handed over, and the table has to outlive this call.
    static const ScriptMessageReceiver receiver = {&FindGameObjectForMessage, &SendQueuedMessage};
    SetScriptMessageReceiver(&receiver);
}
