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

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_Completion == nullptr)
        return;
    if (Object* owner = Object::IDToPointer(m_Owner))
        m_Completion(owner, m_UserData);
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    m_Completion = nullptr;
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_Completion == nullptr)
        return;
    assert(m_Cleanup != nullptr && "a waiting coroutine always comes with its cleanup");
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    m_Completion = nullptr;
}
