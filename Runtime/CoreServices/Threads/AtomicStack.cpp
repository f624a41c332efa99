/*
 * Each change builds the new top from a guessed one, publishes it with one compare-and-swap and
 * tries again if another thread got there first. Nodes are neither allocated nor freed here:
 * creation and destruction handle the stack object alone, so nodes still linked at destruction
 * stay with their owner.
 */
#include "Runtime/CoreServices/Threads/AtomicStack.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    AtomicTaggedPointer::Value top = m_Top.LoadGuess();
    // A failed swap refreshes top, so last must be relinked before each new try.
    do
        last->Link(static_cast<AtomicNode*>(top.pointer));
    while (!m_Top.CompareAndSwap(top, first, top.tag + 1));
}

AtomicNode* AtomicStack::Pop()
{
    AtomicTaggedPointer::Value top = m_Top.LoadGuess();
    for (;;)
    {
        AtomicNode* node = static_cast<AtomicNode*>(top.pointer);
        if (node == nullptr)
            return nullptr;
        // The node may be popped and reused meanwhile: then the tag has moved and the swap fails.
        AtomicNode* next = node->Next();
        if (m_Top.CompareAndSwap(top, next, top.tag + 1))
            return node;
    }
}

AtomicNode* AtomicStack::PopAll()
{
    AtomicTaggedPointer::Value top = m_Top.LoadGuess();
    for (;;)
    {
        if (top.pointer == nullptr)
            return nullptr;
        if (m_Top.CompareAndSwap(top, nullptr, top.tag + 1))
            return static_cast<AtomicNode*>(top.pointer);
    }
}

AtomicStack* CreateAtomicStack()
{
    // The 16-byte swap faults on a cell that is not 16-aligned.
    void* memory = MallocLabeled(sizeof(AtomicStack), 16, kMemThread, 0, "", __LINE__);
    return memory != nullptr ? new (memory) AtomicStack() : nullptr;
}

void DestroyAtomicStack(AtomicStack* stack)
{
    if (stack == nullptr)
        return;
    stack->~AtomicStack();
    FreeLabeled(stack, kMemThread);
}
