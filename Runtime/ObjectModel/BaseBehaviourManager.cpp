#include "Runtime/ObjectModel/BaseBehaviourManager.h"

namespace
{
void MoveAllToBack(List<Behaviour>& from, List<Behaviour>& to)
{
    while (!from.empty())
        to.push_back(*from.First());
}
} // namespace

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    // push_back unlinks the node from whatever list holds it first.
    m_Lists[executionOrder].pending.push_back(node);
}

void BaseBehaviourManager::MergePendingLists()
{
    for (auto& [order, lists] : m_Lists)
        MoveAllToBack(lists.pending, lists.active);
}

BehaviourListIterator::BehaviourListIterator(List<Behaviour>& active)
    : m_Active(active)
{
    MoveAllToBack(m_Active, m_Waiting);
}

BehaviourListIterator::~BehaviourListIterator()
{
    MoveAllToBack(m_Waiting, m_Active);
}

Behaviour* BehaviourListIterator::Next()
{
    if (m_Waiting.empty())
        return nullptr;
    BehaviourListNode& node = *m_Waiting.First();
    m_Active.push_back(node);
    return node.GetOwner();
}

// A behaviour added during the pass waits in its bucket's pending list for the next pass.
void BaseBehaviourManager::RunPass(Operation operation)
{
    MergePendingLists();
    for (auto& [order, lists] : m_Lists)
    {
        BehaviourListIterator iterator(lists.active);
        while (Behaviour* behaviour = iterator.Next())
            (behaviour->*operation)();
    }
}
