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

// Each bucket's members move to a list on the frame and return one by one just before they run.
// A behaviour removed during the pass is unlinked from wherever it waits, so it is not called;
// one added during the pass waits in its bucket's pending list for the next pass.
void BaseBehaviourManager::RunPass(Operation operation)
{
    MergePendingLists();
    for (auto& [order, lists] : m_Lists)
    {
        List<Behaviour> waiting;
        MoveAllToBack(lists.active, waiting);
        while (!waiting.empty())
        {
            BehaviourListNode& node = *waiting.First();
            lists.active.push_back(node);
            (node.GetOwner()->*operation)();
        }
    }
}
