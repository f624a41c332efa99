/*
 * Checks a queue that hands payloads over by moving them between nodes: Dequeue returns the old
 * dummy filled with the first payload, and the node that brought the payload becomes the new
 * dummy. The first test follows this node by node on one thread. The second runs producers and
 * consumers together, with a stack as the free list that carries used nodes back to the producers.
 * Nodes go back to the heap only after all threads have been joined.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace
{
AtomicNode* NewNode(uintptr_t payload)
{
    // DestroyAtomicQueue frees whichever node is the dummy at that time, so a node given to a
    // queue must come from the heap under this label.
    AtomicNode* node = static_cast<AtomicNode*>(MallocLabeled(sizeof(AtomicNode), 16, kMemThread, 0, "", __LINE__));
    *node = AtomicNode {nullptr, {reinterpret_cast<void*>(payload), nullptr, nullptr}};
    return node;
}

// After a Dequeue this must be given the returned node, not the one that was enqueued with the
// payload.
uintptr_t PayloadOf(const AtomicNode* node)
{
    return reinterpret_cast<uintptr_t>(node->data[0]);
}
} // namespace

TEST(AtomicQueue, DequeueHandsBackTheOldDummyCarryingTheFirstPayload)
{
    AtomicQueue* queue = CreateAtomicQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(queue->Dequeue(), nullptr);

    // Read before the first Dequeue, which gives this node away.
    AtomicNode* dummy = queue->GetDummy();
    AtomicNode* a = NewNode(0xA);
    AtomicNode* b = NewNode(0xB);
    queue->Enqueue(a);
    queue->Enqueue(b);

    AtomicNode* first = queue->Dequeue();
    EXPECT_EQ(first, dummy); // not the node A was enqueued with
    EXPECT_EQ(PayloadOf(first), 0xAu);
    EXPECT_EQ(queue->GetDummy(), a);
    EXPECT_FALSE(queue->IsEmpty());

    // Node a has been the dummy since the last call, so it comes back now, carrying b's payload.
    AtomicNode* second = queue->Dequeue();
    EXPECT_EQ(second, a);
    EXPECT_EQ(PayloadOf(second), 0xBu);
    EXPECT_TRUE(queue->IsEmpty());

    // A chain keeps its order.
    AtomicNode* c = NewNode(0xC);
    AtomicNode* d = NewNode(0xD);
    // The caller links the chain itself; EnqueueAll gets its first and last node.
    c->next = d;
    queue->EnqueueAll(c, d);
    AtomicNode* third = queue->Dequeue();
    AtomicNode* fourth = queue->Dequeue();
    EXPECT_EQ(PayloadOf(third), 0xCu);
    EXPECT_EQ(PayloadOf(fourth), 0xDu);

    // These are the original dummy, a, b and c, so together with d each node is freed once.
    for (AtomicNode* node : {first, second, third, fourth})
        FreeLabeled(node, kMemThread);
    DestroyAtomicQueue(queue); // frees d, the dummy now
}

// Producers enqueue numbered payloads, consumers dequeue and recycle the nodes through a free list
// (nodes must stay allocated while other threads may still read them): each payload arrives
// exactly once and each producer's payloads arrive in its order.
TEST(AtomicQueue, ManyProducersAndConsumersDeliverEveryPayloadOnceInOrder)
{
    constexpr int kProducers = 2;
    constexpr int kConsumers = 2;
    constexpr uintptr_t kPerProducer = 20000;
    struct Shared
    {
        AtomicQueue* queue;
        AtomicStack* freeNodes;
        std::atomic<int> producerIndex {0};
        std::atomic<uintptr_t> received {0};
        std::atomic<int> outOfOrder {0};
        std::atomic<uint8_t> seen[kProducers][kPerProducer] {};
    };
    Shared* shared = new Shared();
    shared->queue = CreateAtomicQueue();
    shared->freeNodes = CreateAtomicStack();

    Thread producers[kProducers];
    Thread consumers[kConsumers];
    for (Thread& producer : producers)
        producer.Run(
            [](void* data) -> void*
            {
                Shared* s = static_cast<Shared*>(data);
                uintptr_t index = static_cast<uintptr_t>(s->producerIndex.fetch_add(1));
                // The payload holds the producer in its upper 32 bits and the sequence number in
                // the lower ones: producer 1, number 5 is 0x100000005.
                for (uintptr_t i = 0; i < kPerProducer; ++i)
                {
                    AtomicNode* node = s->freeNodes->Pop();
                    if (node == nullptr)
                        node = NewNode(0);
                    // Atomic: a consumer that read the head before this node was dequeued and
                    // recycled may still be copying its payload (its swap then fails).
                    __atomic_store_n(&node->data[0], reinterpret_cast<void*>((index << 32) | i), __ATOMIC_RELAXED);
                    s->queue->Enqueue(node);
                }
                return nullptr;
            },
            shared);
    for (Thread& consumer : consumers)
        consumer.Run(
            [](void* data) -> void*
            {
                Shared* s = static_cast<Shared*>(data);
                // Last sequence number this consumer got from each producer, UINTPTR_MAX before
                // the first. One consumer sees only part of a producer's numbers, but those must
                // rise; nothing can be said about the order between two consumers.
                uintptr_t last[kProducers];
                for (uintptr_t& value : last)
                    value = UINTPTR_MAX;
                // The count is shared, so a consumer finding the queue empty yields and looks
                // again until all 40,000 payloads have arrived anywhere.
                while (s->received.load() < kProducers * kPerProducer)
                {
                    AtomicNode* node = s->queue->Dequeue();
                    if (node == nullptr)
                    {
                        Thread::YieldProcessor();
                        continue;
                    }
                    // The payload has to be read before the Push below: from then on a producer
                    // may take the node and overwrite it.
                    uintptr_t payload = PayloadOf(node);
                    uintptr_t producer = payload >> 32;
                    uintptr_t sequence = payload & 0xFFFFFFFF;
                    if (last[producer] != UINTPTR_MAX && sequence <= last[producer])
                        s->outOfOrder.fetch_add(1);
                    last[producer] = sequence;
                    s->seen[producer][sequence].fetch_add(1);
                    s->received.fetch_add(1);
                    s->freeNodes->Push(node);
                }
                return nullptr;
            },
            shared);
    for (Thread& producer : producers)
        producer.WaitForExit();
    for (Thread& consumer : consumers)
        consumer.WaitForExit();

    EXPECT_EQ(shared->outOfOrder.load(), 0);
    // A payload delivered twice also raises the received total, so the consumers could stop before
    // another one arrives. Counting every entry that is not exactly 1 catches both.
    int wrongCounts = 0;
    for (auto& perProducer : shared->seen)
        for (auto& count : perProducer)
            wrongCounts += count.load() != 1;
    EXPECT_EQ(wrongCounts, 0);
    EXPECT_TRUE(shared->queue->IsEmpty());
    // Frees the dummy still in the queue; every other node is on the free list, which is emptied
    // next.
    DestroyAtomicQueue(shared->queue);
    while (AtomicNode* node = shared->freeNodes->Pop())
        FreeLabeled(node, kMemThread);
    DestroyAtomicStack(shared->freeNodes);
    delete shared;
}
