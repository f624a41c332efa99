#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// Fills script-method slots 21-27 with the seven state-machine-behaviour messages ("OnStateEnter"
// ... "OnStateMachineExit"); the Animator's class start-up calls it.
void RegisterStateMachineBehaviourMethods();

// The slot checks. A method is looked up again below the managed StateMachineBehaviour class; one
// with the message's parameter count, or that count plus the controller playable, must take
// exactly the message's types; any other count is taken unchecked.
ScriptingMethodPtr CheckStateMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester);
ScriptingMethodPtr CheckStateMachineMethod(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester);
