#include "Runtime/ObjectModel/AsyncOperation.h"

#include "Runtime/ObjectModel/Object.h"

#include <cassert>

void AsyncOperation::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

void AsyncOperation::SetCoroutineCallback(
    CompletionCallback completion, Object* owner, void* userData, CleanupCallback cleanup)
{
    m_Owner = owner != nullptr ? owner->GetInstanceID() : 0;
    m_Completion = completion;
    m_Cleanup = cleanup;
    m_UserData = userData;
}

// The slot is emptied before either callback runs: the completion runs a coroutine step, and the
// cleanup may finish the coroutine, which clears this slot and may cancel it; neither may find the
// callback still set and fire it a second time.
void AsyncOperation::InvokeCoroutine()
{
    if (m_Completion == nullptr)
        return;
    const CompletionCallback completion = m_Completion;
    const CleanupCallback cleanup = m_Cleanup;
    void* userData = m_UserData;
    const InstanceID owner = m_Owner;
    ClearCoroutineCallback();
    if (Object* ownerObject = Object::IDToPointer(owner))
        completion(ownerObject, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CleanupCoroutine()
{
    if (m_Completion == nullptr)
        return;
    assert(m_Cleanup != nullptr && "a waiting coroutine always comes with its cleanup");
    const CleanupCallback cleanup = m_Cleanup;
    void* userData = m_UserData;
    ClearCoroutineCallback();
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::ClearCoroutineCallback()
{
    m_Completion = nullptr;
    m_Cleanup = nullptr;
    m_UserData = nullptr;
    m_Owner = 0;
}
