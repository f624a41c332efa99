#pragma once

#include "Runtime/CoreServices/Threads/AtomicTaggedPointer.h"

// Lock-free LIFO of caller-owned nodes, safe for any number of threads. Every change is one
// 16-byte compare-and-swap whose tag moves on, so a node popped and pushed again meanwhile (ABA)
// cannot fool a pop. Nodes must stay allocated while any thread may still pop.
class AtomicStack
{
public:
    AtomicStack() { m_Top.Clear(); }

    void Push(AtomicNode* node) { PushAll(node, node); }
    // Pushes the chain first..last (linked through next) with first on top.
    void PushAll(AtomicNode* first, AtomicNode* last);
    AtomicNode* Pop();
    // Takes the whole chain, top first.
    AtomicNode* PopAll();
    bool IsEmpty() const { return m_Top.LoadPointer() == nullptr; }

private:
    AtomicTaggedPointer m_Top;
};

// The stack itself is allocated with label "Thread", 16-aligned.
AtomicStack* CreateAtomicStack();
void DestroyAtomicStack(AtomicStack* stack);
