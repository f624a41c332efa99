#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// Scriptable objects made for scripts: a MonoBehaviour (memory label BaseObject, a new instance
// id, no game object) bound to a script class that derives from RadirEngine.ScriptableObject,
// then reset and woken as an object created from code (its Awake and OnEnable run). Failures are
// logged errors and answer null; none raises. Main thread.

// By the script registry's class name.
ScriptingObjectPtr CreateScriptableObjectByName(const char* className);
// By a System.Type; a null or class-less type answers null without a message.
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType, bool resetAndAwake);
// The managed constructor's call: an instance the engine made is bound already (or is being
// read before its binding) and is left alone; one a script made with `new` is warned about and
// bound to a new native object, so that it still works.
void BindScriptableObjectConstructedWithNew(ScriptingObjectPtr instance);
