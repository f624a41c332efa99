/*
 * Turns game-service answers into calls of static script methods on the platform class. The
 * immediate calls share one template that finds the method by name, lets the caller add its
 * arguments and invokes it. Queued answers wait as a method name and one integer under the
 * recursive mutex, until DeliverGameCenterCallback hands the oldest to those same immediate calls.
 */
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterCallbacks.h"

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreadAttachTable.h"

#include <deque>
#include <mutex>

namespace
{
struct GameCenterCallbackEntry
{
    // Kept as a bare pointer, not a copy, so the name must outlive the entry; a string literal
    // does.
    const char* method;
    // The no-argument marker shares this field, so a real argument of -1000 cannot travel through
    // the queue.
    int32_t value;
};

// Lock: the recursive mutex guards the queue; it is held while a delivered entry's script runs.
std::recursive_mutex gGameCenterQueueMutex;
std::deque<GameCenterCallbackEntry> gGameCenterQueue;

template<class AddArguments> void InvokeGameCenterPlatform(const char* method, AddArguments&& addArguments)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    // A missing class or method drops the call silently; the caller gets no result to check.
    if (core.gameCenterPlatform == nullptr)
        return;
    ScriptingInvocation invocation(core.gameCenterPlatform, method);
    if (invocation.method.method == nullptr)
        return;
    addArguments(invocation.arguments);
    // The main thread is left attached as it is; another thread is attached just for this call and
    // detached after it.
    const bool attach = !Thread::CurrentThreadIsMainThread();
    if (attach)
        AttachThreadToScripting(ScriptingGetDomain());
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (attach)
        DetachThreadFromScripting();
}
} // namespace

void CallGameCenterPlatform(const char* method)
{
    InvokeGameCenterPlatform(method, [](ManagedCallArgs&) {});
}

void CallGameCenterPlatform(const char* method, int32_t value)
{
    InvokeGameCenterPlatform(method, [value](ManagedCallArgs& arguments) { arguments.AddInt(value); });
}

void CallGameCenterPlatform(const char* method, ScriptingArrayPtr array)
{
    InvokeGameCenterPlatform(method, [array](ManagedCallArgs& arguments) { arguments.AddArray(array); });
}

void CallGameCenterPlatform(const char* method, ScriptingObjectPtr object, int32_t index)
{
    InvokeGameCenterPlatform(method,
        [object, index](ManagedCallArgs& arguments)
        {
            arguments.AddObject(object);
            arguments.AddInt(index);
        });
}

void CallGameCenterPlatformWithRecord(const char* method, void* record, int32_t index)
{
    InvokeGameCenterPlatform(method,
        [record, index](ManagedCallArgs& arguments)
        {
            arguments.AddStruct(record);
            arguments.AddInt(index);
        });
}

void QueueGameCenterCallback(const char* method, int32_t value)
{
    std::lock_guard<std::recursive_mutex> lock(gGameCenterQueueMutex);
    gGameCenterQueue.push_back(GameCenterCallbackEntry {method, value});
}

void QueueGameCenterCallbackNoArgs(const char* method)
{
    QueueGameCenterCallback(method, kGameCenterNoArgument);
}

void DeliverGameCenterCallback()
{
    std::lock_guard<std::recursive_mutex> lock(gGameCenterQueueMutex);
    if (gGameCenterQueue.empty())
        return;
    // The entry stays at the front while its script runs. If A's script queues B, the queue holds
    // A and B during the call and B alone after it, so B waits for the next delivery.
    const GameCenterCallbackEntry entry = gGameCenterQueue.front();
    if (entry.method != nullptr)
    {
        if (entry.value == kGameCenterNoArgument)
            CallGameCenterPlatform(entry.method);
        else
            CallGameCenterPlatform(entry.method, entry.value);
    }
    // The script may have queued behind it: remove this entry, not whatever is first now.
    gGameCenterQueue.pop_front();
}

// Asked from within a delivered script, the count still includes the entry being delivered.
size_t GetQueuedGameCenterCallbackCount()
{
    std::lock_guard<std::recursive_mutex> lock(gGameCenterQueueMutex);
    return gGameCenterQueue.size();
}

void ClearGameCenterCallbackQueue()
{
    std::lock_guard<std::recursive_mutex> lock(gGameCenterQueueMutex);
    gGameCenterQueue.clear();
}
