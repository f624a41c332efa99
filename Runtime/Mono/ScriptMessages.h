#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

namespace Radir
{
class GameObject;
}

// SendMessage, SendMessageUpwards and BroadcastMessage: a method called by name on every script
// component (class 114 exactly, disabled ones included) of a game object, its ancestors or its
// sub-hierarchy. Each answers whether any method was called; nothing is reported when none was.
// A called method may destroy objects: every walk re-checks by instance id. Main thread.
bool SendMessageToGameObject(Radir::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
bool SendMessageUpwardsFromGameObject(Radir::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
bool BroadcastMessageFromGameObject(Radir::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);

// Lets the queued messages of native plug-ins reach scripts (the object found by name or path).
void InstallScriptMessageReceiver();
