#include "Runtime/Mono/Coroutine.h"

#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/AsyncOperation.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Serialization/WWW/WWW.h"

#include <cstring>

namespace
{
// Frame time, not before the next frame: the pass after Update.
constexpr int kCoroutineNextFrame = kRunDynamicFrameRate | kWaitForNextFrame;

// A managed RadirEngine.Coroutine keeps the record's address in its first field.
Coroutine*& CoroutineFieldOf(ScriptingObjectPtr handle)
{
    return *reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(handle) + 16);
}

void LogCoroutineMessage(const CoreString& text, LogMode mode, const MonoBehaviour* behaviour)
{
    WriteLogEntry(text.c_str(), 0, "", 0, mode, behaviour != nullptr ? int(behaviour->GetInstanceID()) : 0);
}

void FreeCoroutine(Coroutine* coroutine)
{
    delete coroutine;
}

// Records the engine is done with that wait only for their managed handle's finalizer. The
// collector is conservative and may keep a handle alive to the end: the runtime's shut-down
// frees what is left here. Main thread.
List<Coroutine>& CoroutinesHeldByManagedOnly()
{
    static List<Coroutine> s_Records;
    return s_Records;
}

void ScheduleCoroutineStep(Coroutine& coroutine, int mode, float delay)
{
    ++coroutine.refCount;
    ScheduleDelayedCall(&ContinueCoroutine, coroutine.behaviour->GetInstanceID(), &coroutine, &ReleaseCoroutine, mode,
        delay, 0.0f);
}

bool IsClass(ScriptingClassPtr klass, ScriptingClassPtr candidate)
{
    return candidate != nullptr && ScriptingClassIsSubclassOf(klass, candidate);
}

void RunCoroutineStep(Coroutine& coroutine);

void LinkWaiting(Coroutine& waiting, Coroutine& waitedFor)
{
    waitedFor.waitingCoroutine = &waiting;
    waiting.waitingFor = &waitedFor;
}

void HandleYield(Coroutine& coroutine, ScriptingObjectPtr value)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ScriptingClassPtr klass = ScriptingObjectGetClass(value);
    MonoBehaviour& behaviour = *coroutine.behaviour;
    if (IsClass(klass, core.waitForSeconds))
    {
        float seconds = 0.0f;
        std::memcpy(&seconds, reinterpret_cast<char*>(value) + 16, sizeof(seconds));
        ScheduleCoroutineStep(coroutine, kCoroutineNextFrame, seconds);
        return;
    }
    if (IsClass(klass, core.waitForFixedUpdate))
    {
        ScheduleCoroutineStep(coroutine, kRunFixedFrameRate, 0.0f);
        return;
    }
    if (IsClass(klass, core.waitForEndOfFrame))
    {
        ScheduleCoroutineStep(coroutine, kEndOfFrame, -1.0f);
        return;
    }
    if (IsClass(klass, GetScriptingManager().GetCommonClasses().iEnumerator))
    {
        ++coroutine.refCount;
        Coroutine* nested = CreateCoroutine(behaviour, value, nullptr);
        if (nested != nullptr)
        {
            LinkWaiting(coroutine, *nested);
            return;
        }
        --coroutine.refCount;
        ScheduleCoroutineStep(coroutine, kCoroutineNextFrame, 0.0f);
        return;
    }
    if (IsClass(klass, core.coroutine))
    {
        Coroutine* waitedFor = CoroutineFieldOf(value);
        if (waitedFor == nullptr || waitedFor->doneRunning)
        {
            ContinueCoroutine(&behaviour, &coroutine);
            return;
        }
        if (waitedFor->waitingCoroutine != nullptr)
        {
            LogCoroutineMessage(CoreString("Another coroutine is already waiting for this coroutine!\nCurrently only "
                                           "one coroutine can wait for another coroutine!"),
                kLogModeLog, &behaviour);
            return;
        }
        ++coroutine.refCount;
        LinkWaiting(coroutine, *waitedFor);
        return;
    }
    if (IsClass(klass, core.www))
    {
        // The script request keeps its native request in its first field; a disposed one has
        // none and the coroutine is not resumed.
        WWW* request = *reinterpret_cast<WWW**>(reinterpret_cast<char*>(value) + 16);
        if (request == nullptr)
            return;
        ++coroutine.refCount;
        WWW::CallWhenDone(request, &ContinueCoroutine, &behaviour, &coroutine, &ReleaseCoroutine);
        return;
    }
    if (IsClass(klass, core.asyncOperation))
    {
        // The script handle keeps its native operation in its first field.
        AsyncOperation* operation = *reinterpret_cast<AsyncOperation**>(reinterpret_cast<char*>(value) + 16);
        if (operation == nullptr || operation->IsDone())
        {
            ScheduleCoroutineStep(coroutine, kCoroutineNextFrame, 0.0f);
            return;
        }
        if (operation->HasCoroutineCallback())
        {
            LogCoroutineMessage(CoreString("This asynchronous operation is already being yielded from another "
                                           "coroutine. An asynchronous operation can only be yielded once."),
                kLogModeError, &behaviour);
            ScheduleCoroutineStep(coroutine, kCoroutineNextFrame, 0.0f);
            return;
        }
        ++coroutine.refCount;
        operation->SetCoroutineCallback(&ContinueCoroutine, &behaviour, &coroutine, &ReleaseCoroutine);
        if (coroutine.asyncOperation != nullptr)
            coroutine.asyncOperation->Release();
        coroutine.asyncOperation = operation;
        operation->Retain();
        return;
    }
    ScheduleCoroutineStep(coroutine, kCoroutineNextFrame, 0.0f);
}

void RunCoroutineStep(Coroutine& coroutine)
{
    ++coroutine.refCount;
    MonoBehaviour* behaviour = coroutine.behaviour;
    ScriptingInvocation moveNext(coroutine.moveNext);
    moveNext.object = coroutine.enumerator;
    moveNext.objectInstanceIDContextForException = behaviour != nullptr ? int32_t(behaviour->GetInstanceID()) : 0;
    ScriptingExceptionPtr exception = nullptr;
    const bool more = moveNext.InvokeBoolean(&exception);
    const int32_t count = coroutine.refCount;
    ReleaseCoroutine(&coroutine);
    if (count == 1 || exception != nullptr)
        return;
    if (!more)
    {
        if (Coroutine* waiting = coroutine.waitingCoroutine)
        {
            waiting->waitingFor = nullptr;
            coroutine.waitingCoroutine = nullptr;
            if (waiting->behaviour != nullptr)
                RunCoroutineStep(*waiting);
            ReleaseCoroutine(waiting);
        }
        return;
    }
    if (coroutine.behaviour == nullptr)
        return;
    ScriptingInvocation current(coroutine.current);
    current.object = coroutine.enumerator;
    current.objectInstanceIDContextForException = int32_t(coroutine.behaviour->GetInstanceID());
    ScriptingObjectPtr value = current.InvokeObject(&exception);
    if (exception != nullptr || coroutine.behaviour == nullptr)
        return;
    if (value == nullptr)
        ScheduleCoroutineStep(coroutine, kCoroutineNextFrame, 0.0f);
    else
        HandleYield(coroutine, value);
}

// Unlinks a coroutine from its behaviour and drops the waits it holds besides queued calls.
void StopCoroutineRecord(Coroutine& coroutine)
{
    coroutine.node.RemoveFromList();
    coroutine.behaviour = nullptr;
    if (Coroutine* waitedFor = coroutine.waitingFor)
    {
        waitedFor->waitingCoroutine = nullptr;
        coroutine.waitingFor = nullptr;
        ReleaseCoroutine(&coroutine);
    }
    if (AsyncOperation* operation = coroutine.asyncOperation)
    {
        coroutine.asyncOperation = nullptr;
        operation->CleanupCoroutine();
        operation->Release();
    }
}

struct CoroutineMatch
{
    const char* name;
    ScriptingObjectPtr enumerator;
    Coroutine* record;
};

bool CoroutineMatches(const Coroutine& coroutine, const CoroutineMatch& match)
{
    if (match.record != nullptr)
        return &coroutine == match.record;
    if (match.enumerator != nullptr)
        return coroutine.enumerator == match.enumerator;
    return coroutine.startMethod != nullptr && strcmp(ScriptingMethodGetName(coroutine.startMethod), match.name) == 0;
}

bool QueuedCoroutineMatches(void* userData, void* predicateData)
{
    return CoroutineMatches(*static_cast<Coroutine*>(userData), *static_cast<CoroutineMatch*>(predicateData));
}

void StopMatching(MonoBehaviour& behaviour, CoroutineMatch match)
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelDelayedCalls(behaviour.GetInstanceID(), &ContinueCoroutine, &QueuedCoroutineMatches, &match);
    List<Coroutine>& list = behaviour.GetCoroutines();
    for (ListNode<Coroutine>* node = list.First(); node != list.End(); node = node->GetNext())
    {
        if (CoroutineMatches(*node->GetOwner(), match))
        {
            StopCoroutineRecord(*node->GetOwner());
            return;
        }
    }
}

bool CanStartOn(const MonoBehaviour& behaviour)
{
    const Radir::GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}
} // namespace

Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr startMethod)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    ScriptingMethod moveNext = {nullptr, 0};
    ScriptingMethod current = {nullptr, 0};
    if (enumerator != nullptr && common.iEnumeratorMoveNext != nullptr && common.iEnumeratorCurrent != nullptr)
    {
        moveNext = ScriptingObjectGetVirtualMethod(enumerator, common.iEnumeratorMoveNext);
        current = ScriptingObjectGetVirtualMethod(enumerator, common.iEnumeratorCurrent);
    }
    if (moveNext.method == nullptr || current.method == nullptr)
    {
        CoreString text = startMethod != nullptr
            ? FormatString("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(startMethod))
            : CoreString("Coroutine couldn't be started!");
        LogCoroutineMessage(text, kLogModeLog, &behaviour);
        return nullptr;
    }
    Coroutine* coroutine = new Coroutine();
    coroutine->enumerator = enumerator;
    coroutine->handle = ScriptingGCHandleNewPinned(enumerator);
    coroutine->startMethod = startMethod;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = &behaviour;
    behaviour.GetCoroutines().push_back(coroutine->node);

    RunCoroutineStep(*coroutine);
    const int32_t count = coroutine->refCount;
    ReleaseCoroutine(coroutine);
    return count < 2 ? nullptr : coroutine;
}

Coroutine* CreateCoroutineIfEnumerator(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result)
{
    ScriptingTypePtr returnType = ScriptingMethodGetReturnType(method);
    if (result == nullptr || returnType == nullptr
        || ScriptingClassFromType(returnType) != GetScriptingManager().GetCommonClasses().iEnumerator)
        return nullptr;
    return CreateCoroutine(behaviour, result, method);
}

ScriptingObjectPtr WrapCoroutine(Coroutine* coroutine)
{
    ScriptingClassPtr klass = GetCoreScriptingClasses().coroutine;
    if (coroutine == nullptr || klass == nullptr)
        return nullptr;
    ScriptingObjectPtr handle = ScriptingObjectNew(klass);
    if (handle == nullptr)
        return nullptr;
    coroutine->isReferencedByManaged = 1;
    CoroutineFieldOf(handle) = coroutine;
    return handle;
}

void ContinueCoroutine(Object* target, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (target != nullptr && target == coroutine->behaviour)
        RunCoroutineStep(*coroutine);
    else
        WriteLogEntry("Coroutine continue failure", 0, "", 0, kLogModeError, 0);
}

void ReleaseCoroutine(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->refCount > 0)
        return;
    coroutine->doneRunning = true;
    if (Coroutine* waiting = coroutine->waitingCoroutine)
    {
        coroutine->waitingCoroutine = nullptr;
        waiting->waitingFor = nullptr;
        ReleaseCoroutine(waiting);
    }
    if (Coroutine* waitedFor = coroutine->waitingFor)
    {
        waitedFor->waitingCoroutine = nullptr;
        coroutine->waitingFor = nullptr;
    }
    coroutine->node.RemoveFromList();
    // Only unlinked: cancelling would run this release once more.
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        operation->ClearCoroutineCallback();
        operation->Release();
    }
    ScriptingGCHandleFree(coroutine->handle);
    coroutine->handle = 0;
    if (!coroutine->isReferencedByManaged)
        FreeCoroutine(coroutine);
    else
        CoroutinesHeldByManagedOnly().push_back(coroutine->node);
}

void ReleaseCoroutineFromManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr || !coroutine->isReferencedByManaged)
        return;
    if (coroutine->refCount > 0)
    {
        coroutine->isReferencedByManaged = 0;
        return;
    }
    // The last release marks the record done and keeps it in the records held by managed only;
    // a record in a list without that mark is still in a behaviour's list.
    if (coroutine->node.IsInList() && !coroutine->doneRunning)
        WriteLogEntry("coroutine->IsInList()", 0, "", 0, kLogModeError, 0);
    if (coroutine->node.IsInList())
        coroutine->node.RemoveFromList();
    FreeCoroutine(coroutine);
}

void FreeCoroutinesHeldByManagedOnly()
{
    List<Coroutine>& records = CoroutinesHeldByManagedOnly();
    while (!records.empty())
    {
        Coroutine* coroutine = records.First()->GetOwner();
        coroutine->node.RemoveFromList();
        FreeCoroutine(coroutine);
    }
}

ScriptingObjectPtr StartCoroutineByName(MonoBehaviour& behaviour, const char* name, ScriptingObjectPtr value)
{
    if (!CanStartOn(behaviour))
    {
        LogCoroutineMessage(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is "
                                         "inactive!",
                                name, behaviour.GetName()),
            kLogModeError, &behaviour);
        return nullptr;
    }
    ScriptingMethodPtr method = behaviour.FindMethodByName(name);
    if (method == nullptr)
    {
        LogCoroutineMessage(FormatString("Coroutine '%s' couldn't be started!", name), kLogModeError, &behaviour);
        return nullptr;
    }
    return WrapCoroutine(behaviour.CallMethodOrStartCoroutine(method, value));
}

ScriptingObjectPtr StartCoroutineFromEnumerator(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    if (!CanStartOn(behaviour))
    {
        LogCoroutineMessage(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!",
                behaviour.GetName()),
            kLogModeError, &behaviour);
        return nullptr;
    }
    return WrapCoroutine(CreateCoroutine(behaviour, enumerator, nullptr));
}

void StopCoroutineByName(MonoBehaviour& behaviour, const char* name)
{
    StopMatching(behaviour, CoroutineMatch {name, nullptr, nullptr});
}

void StopCoroutineByEnumerator(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator)
{
    if (enumerator != nullptr)
        StopMatching(behaviour, CoroutineMatch {nullptr, enumerator, nullptr});
}

void StopCoroutineByHandle(MonoBehaviour& behaviour, Coroutine* coroutine)
{
    if (coroutine != nullptr)
        StopMatching(behaviour, CoroutineMatch {nullptr, nullptr, coroutine});
}

void StopAllCoroutines(MonoBehaviour& behaviour)
{
    List<Coroutine>& list = behaviour.GetCoroutines();
    if (list.empty())
        return;
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelDelayedCallsOfEitherKind(
            behaviour.GetInstanceID(), &ContinueCoroutine, WWW::GetCallWhenDoneCallback());
    while (!list.empty())
        StopCoroutineRecord(*list.First()->GetOwner());
}

namespace
{
void ReleaseCoroutineFromManagedOnMainThread(void* coroutine)
{
    ReleaseCoroutineFromManaged(static_cast<Coroutine*>(coroutine));
}

// The finalizer thread must not touch the record's counts, which the main thread owns: the
// release waits for the main thread's next turn.
void CoroutineBinding_ReleaseCoroutine(ScriptingObjectPtr handle)
{
    if (handle == nullptr)
        return;
    Coroutine* coroutine = CoroutineFieldOf(handle);
    if (coroutine == nullptr)
        return;
    if (Thread::CurrentThreadIsMainThread())
        ReleaseCoroutineFromManaged(coroutine);
    else
        GetBackgroundJobQueue().ScheduleMainThreadJob(&ReleaseCoroutineFromManagedOnMainThread, coroutine);
}
} // namespace

void RegisterCoroutineBindingCalls()
{
    ScriptingAddInternalCall(
        "RadirEngine.Coroutine::ReleaseCoroutine", reinterpret_cast<const void*>(&CoroutineBinding_ReleaseCoroutine));
}
