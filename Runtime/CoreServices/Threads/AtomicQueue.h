#pragma once

#include "Runtime/CoreServices/Threads/AtomicTaggedPointer.h"

#include <atomic>

// Lock-free FIFO of caller-owned nodes for many producers and many consumers. The queue always
// holds one dummy node at its head. A dequeue hands back the old dummy carrying the payload of the
// first real node, which becomes the new dummy:
//
//   head -> [dummy] -> [A] -> [B]       Dequeue()       head -> [A'] -> [B]
//                                       returns [dummy] holding A's payload
//
// So the node returned is not the node enqueued with that payload; a payload that points back at
// its node must be rebound after each dequeue.
class AtomicQueue
{
public:
    explicit AtomicQueue(AtomicNode* dummy);

    void Enqueue(AtomicNode* node) { EnqueueAll(node, node); }
    // Enqueues the chain first..last (linked through next), first leaving first. The chain is
    // published with a read-modify-write, so it also orders as a full barrier: a look at another
    // thread's state after it sees what that thread did before it looked at this queue.
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    AtomicNode* Dequeue();
    // Dequeues only when the first node's payload word 0 is `payload0`; null otherwise.
    AtomicNode* DequeueIfFirst(const void* payload0);
    bool IsEmpty() const
    {
        const AtomicNode* dummy = static_cast<AtomicNode*>(m_Head.LoadPointer());
        return __atomic_load_n(&dummy->next, __ATOMIC_SEQ_CST) == nullptr;
    }
    // Moves on with every dequeue: the same stamp and a non-empty queue a while later mean that
    // the first node has waited all that time.
    uint64_t GetHeadStamp() const { return m_Head.LoadTag(); }

    // The node the queue holds as its dummy now (freed by DestroyAtomicQueue).
    AtomicNode* GetDummy() const { return static_cast<AtomicNode*>(m_Head.LoadPointer()); }

private:
    AtomicNode* DequeueMatching(const void* payload0, bool match);

    // Apart, so that producers and consumers do not take one cache line from each other.
    alignas(64) AtomicTaggedPointer m_Head;
    alignas(64) std::atomic<AtomicNode*> m_Tail;
};

// The queue and its first dummy node are allocated with label "Thread". Since nodes rotate, the
// nodes given to such a queue must be 32-byte "Thread" allocations too: destruction frees the
// dummy the queue then holds, whichever node that is.
AtomicQueue* CreateAtomicQueue();
void DestroyAtomicQueue(AtomicQueue* queue);
