#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

TEST(AtomicStack, PopsInReverseOrderAndNullWhenEmpty)
{
    AtomicStack* stack = CreateAtomicStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stack) % 16, 0u);
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), nullptr);
    EXPECT_EQ(stack->PopAll(), nullptr);

    AtomicNode nodes[4] = {};
    stack->Push(&nodes[0]);
    stack->Push(&nodes[1]);
    // A chain 2 -> 3 goes on top in one step, 2 first.
    nodes[2].next = &nodes[3];
    stack->PushAll(&nodes[2], &nodes[3]);
    EXPECT_FALSE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), &nodes[2]);
    EXPECT_EQ(stack->Pop(), &nodes[3]);

    AtomicNode* chain = stack->PopAll();
    EXPECT_EQ(chain, &nodes[1]);
    EXPECT_EQ(chain->next, &nodes[0]);
    EXPECT_EQ(chain->next->next, nullptr);
    EXPECT_TRUE(stack->IsEmpty());
    DestroyAtomicStack(stack);
}

// Nodes circulate between threads through one stack, as the job system's free lists do: every
// node must come out exactly as often as it goes in, with no node lost or handed out twice.
TEST(AtomicStack, NodesSurviveConcurrentPushAndPopWithReuse)
{
    constexpr int kThreads = 4;
    constexpr int kNodes = 64;
    constexpr int kRounds = 20000;
    AtomicStack* stack = CreateAtomicStack();
    std::vector<AtomicNode> nodes(kNodes);
    for (AtomicNode& node : nodes)
    {
        node.data[0] = nullptr;
        stack->Push(&node);
    }

    struct Shared
    {
        AtomicStack* stack;
        std::atomic<int> doubleOwnership {0};
    } shared {stack};
    Thread threads[kThreads];
    for (Thread& thread : threads)
        thread.Run(
            [](void* data) -> void*
            {
                Shared* s = static_cast<Shared*>(data);
                for (int i = 0; i < kRounds; ++i)
                {
                    AtomicNode* node = s->stack->Pop();
                    if (node == nullptr)
                        continue;
                    // Claim the node: a second owner at the same time means the stack failed.
                    if (__atomic_exchange_n(&node->data[0], reinterpret_cast<void*>(1), __ATOMIC_ACQ_REL) != nullptr)
                        s->doubleOwnership.fetch_add(1);
                    __atomic_store_n(&node->data[0], nullptr, __ATOMIC_RELEASE);
                    s->stack->Push(node);
                }
                return nullptr;
            },
            &shared);
    for (Thread& thread : threads)
        thread.WaitForExit();

    EXPECT_EQ(shared.doubleOwnership.load(), 0);
    std::set<AtomicNode*> seen;
    while (AtomicNode* node = stack->Pop())
        EXPECT_TRUE(seen.insert(node).second);
    EXPECT_EQ(seen.size(), size_t(kNodes));
    DestroyAtomicStack(stack);
}
