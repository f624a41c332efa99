#pragma once

class MonoBehaviour;
class Object;

// Script calls by name after a delay, once or repeatedly: each is an entry of the delayed-call
// queue tagged with the behaviour's instance id and owning a copy of the name. Nothing is kept on
// the behaviour; disabling it does not cancel them. Main thread.

// Raises RadirException "Invoke repeat rate has to be larger than 0.00001F)" for a rate that is
// neither 0 nor above 1e-5, scheduling nothing.
void InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float delay, float repeatRate);
void CancelInvokeByName(MonoBehaviour& behaviour, const char* methodName);
void CancelAllInvokes(MonoBehaviour& behaviour);
bool IsInvokingByName(MonoBehaviour& behaviour, const char* methodName);
bool IsInvokingAny(MonoBehaviour& behaviour);

// The queue callback, its name predicate and the name's clean-up.
void ForwardInvokeToScript(Object* object, void* methodName);
bool InvokeNameEquals(void* methodName, void* name);
void FreeInvokeMethodName(void* methodName);
