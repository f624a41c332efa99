#include "Runtime/CoreServices/Threads/AtomicQueue.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

AtomicQueue::AtomicQueue(AtomicNode* dummy)
{
    dummy->Link(nullptr);
    m_Head.Store(dummy, 0);
    m_Tail.store(dummy, std::memory_order_release);
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->Link(nullptr);
    AtomicNode* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
    // Until this store the chain is invisible to consumers, which see the queue end at previous.
    previous->Link(first);
}

AtomicNode* AtomicQueue::Dequeue()
{
    return DequeueMatching(nullptr, false);
}

AtomicNode* AtomicQueue::DequeueIfFirst(const void* payload0)
{
    return DequeueMatching(payload0, true);
}

AtomicNode* AtomicQueue::DequeueMatching(const void* payload0, bool match)
{
    AtomicTaggedPointer::Value head = m_Head.LoadGuess();
    for (;;)
    {
        AtomicNode* dummy = static_cast<AtomicNode*>(head.pointer);
        AtomicNode* next = dummy->Next();
        if (next == nullptr)
            return nullptr;
        // Copy before the swap: once next is the dummy another consumer may hand it out.
        void* payload[3];
        for (int i = 0; i < 3; ++i)
            payload[i] = __atomic_load_n(&next->data[i], __ATOMIC_RELAXED);
        // A payload read from a node that was dequeued meanwhile is stale, but then the swap fails.
        if (match && payload[0] != payload0)
        {
            AtomicTaggedPointer::Value now = m_Head.LoadGuess();
            if (now.pointer == head.pointer && now.tag == head.tag)
                return nullptr;
            head = now;
            continue;
        }
        if (m_Head.CompareAndSwap(head, next, head.tag + 1))
        {
            // A consumer that read the head before our swap may still be copying from this node.
            for (int i = 0; i < 3; ++i)
                __atomic_store_n(&dummy->data[i], payload[i], __ATOMIC_RELAXED);
            return dummy;
        }
    }
}

AtomicQueue* CreateAtomicQueue()
{
    void* memory = MallocLabeled(sizeof(AtomicQueue), alignof(AtomicQueue), kMemThread, 0, "", __LINE__);
    void* dummy = MallocLabeled(sizeof(AtomicNode), 16, kMemThread, 0, "", __LINE__);
    if (memory == nullptr || dummy == nullptr)
    {
        FreeLabeled(memory, kMemThread);
        FreeLabeled(dummy, kMemThread);
        return nullptr;
    }
    AtomicNode* node = new (dummy) AtomicNode {};
    return new (memory) AtomicQueue(node);
}

void DestroyAtomicQueue(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    AtomicNode* dummy = queue->GetDummy();
    queue->~AtomicQueue();
    FreeLabeled(queue, kMemThread);
    FreeLabeled(dummy, kMemThread);
}
