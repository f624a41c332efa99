#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <cstdint>

class AsyncOperation;
class MonoBehaviour;
class Object;

// A script enumerator that a behaviour runs step by step: each step calls MoveNext, and the value
// it yields (Current) decides when the next step runs. Waits go through the delayed-call queue,
// another coroutine's end or an asynchronous operation's completion. Shared by reference count:
// the creation, each pending wait and a running step hold one; a managed Coroutine handle keeps
// the record from being freed until the handle is released too. Main thread.
struct Coroutine
{
    ListNode<Coroutine> node {this};
    ScriptingObjectPtr enumerator = nullptr;
    ScriptingGCHandle handle = 0;
    ScriptingMethodPtr startMethod = nullptr;
    ScriptingMethod moveNext {nullptr, 0};
    ScriptingMethod current {nullptr, 0};
    MonoBehaviour* behaviour = nullptr;
    int32_t refCount = 1;
    int32_t isReferencedByManaged = 0;
    bool doneRunning = false;
    Coroutine* waitingCoroutine = nullptr;
    Coroutine* waitingFor = nullptr;
    AsyncOperation* asyncOperation = nullptr;
};

// Starts a coroutine and runs its first step; null when the enumerator lacks MoveNext/Current or
// the coroutine finished (or was stopped) during that step.
Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr startMethod);
// A coroutine from a method's result when the method returns System.Collections.IEnumerator.
Coroutine* CreateCoroutineIfEnumerator(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result);
// The managed RadirEngine.Coroutine handle of a record (null for null).
ScriptingObjectPtr WrapCoroutine(Coroutine* coroutine);

ScriptingObjectPtr StartCoroutineByName(MonoBehaviour& behaviour, const char* name, ScriptingObjectPtr value);
ScriptingObjectPtr StartCoroutineFromEnumerator(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator);
void StopCoroutineByName(MonoBehaviour& behaviour, const char* name);
void StopCoroutineByEnumerator(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator);
void StopCoroutineByHandle(MonoBehaviour& behaviour, Coroutine* coroutine);
void StopAllCoroutines(MonoBehaviour& behaviour);
// The managed handle was finalised.
void ReleaseCoroutineFromManaged(Coroutine* coroutine);
// At the runtime's shut-down: frees the finished records whose managed handles were never
// finalised (the handles die with the runtime).
void FreeCoroutinesHeldByManagedOnly();

// "RadirEngine.Coroutine::ReleaseCoroutine", the managed handle's finalizer.
void RegisterCoroutineBindingCalls();

// The resumption and clean-up callbacks handed to the delayed-call queue and the operations.
void ContinueCoroutine(Object* target, void* coroutine);
void ReleaseCoroutine(void* coroutine);
