#include "Runtime/CoreServices/Threads/AtomicQueue.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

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
    static_cast<void>(__atomic_exchange_n(&previous->next, first, __ATOMIC_SEQ_CST));
}

AtomicNode* AtomicQueue::Dequeue()
{
    return DequeueMatching(nullptr, false);
}

AtomicNode* AtomicQueue::DequeueIfFirst(const void* payload0)
{
    return DequeueMatching(payload0, true);
}

namespace
{
constexpr int kDequeueMaxBackoffRounds = 32;
}

AtomicNode* AtomicQueue::DequeueMatching(const void* payload0, bool match)
{
    AtomicTaggedPointer::Value head = m_Head.LoadGuess();
    // Consumers that lost a race step back before they try again: retrying at once would only
    // pull the head's cache line away from the one that is about to win the next round.
    int backoff = 1;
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
        for (int round = 0; round < backoff; ++round)
            Thread::YieldProcessor();
        backoff = backoff < kDequeueMaxBackoffRounds ? backoff * 2 : backoff;
        head = m_Head.LoadGuess();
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
