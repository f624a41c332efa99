#pragma once

#include "Runtime/ObjectModel/InstanceID.h"

#include <atomic>
#include <cstdint>

class Object;

// The base of every engine operation that spans frames and that scripts poll or wait on (scene,
// bundle and resource loads, unloading unused assets). Shared by reference count: the creator
// holds the first reference, every other holder retains and releases, and the last release
// deletes the operation on whatever thread makes it.
//
// One coroutine may wait on an operation: it stores its continuation here, and the loading code
// fires it on the main thread when the operation completes (InvokeCoroutine) or drops it when
// the operation is abandoned (CleanupCoroutine); a coroutine that finishes first unlinks itself
// (ClearCoroutineCallback).
//
// Threads: the count is atomic; the coroutine fields are main-thread only.
class AsyncOperation
{
public:
    using CompletionCallback = void (*)(Object* owner, void* userData);
    using CleanupCallback = void (*)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int /*priority*/) { }
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool /*allow*/) { }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // The owner may be null; only its instance id is kept, so a destroyed owner is noticed.
    void SetCoroutineCallback(CompletionCallback completion, Object* owner, void* userData, CleanupCallback cleanup);
    bool HasCoroutineCallback() const { return m_Completion != nullptr; }
    // Calls the completion when the owner still exists, then the cleanup; unlinks the coroutine.
    void InvokeCoroutine();
    // Calls the cleanup only; unlinks the coroutine.
    void CleanupCoroutine();
    // Unlinks the coroutine without calling either: the coroutine itself is letting go.
    void ClearCoroutineCallback();

protected:
    // Only Release deletes.
    virtual ~AsyncOperation() = default;

private:
    std::atomic<int32_t> m_RefCount {1};
    CompletionCallback m_Completion = nullptr;
    CleanupCallback m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    InstanceID m_Owner = 0;
};
