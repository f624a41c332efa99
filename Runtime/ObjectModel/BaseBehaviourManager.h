#pragma once

#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <functional>
#include <map>

// The behaviours of one execution order: those that run in the current pass and those added
// since its start, which join at the next pass.
struct BehaviourLists
{
    List<Behaviour> active;
    List<Behaviour> pending;
};

// Walks one bucket's active list while the behaviours it calls add and remove others: the members
// move to a list of their own and return to the end of the active list one by one, just before
// they run. A behaviour removed meanwhile is unlinked from wherever it waits, so it is not reached.
class BehaviourListIterator
{
public:
    explicit BehaviourListIterator(List<Behaviour>& active);
    BehaviourListIterator(const BehaviourListIterator&) = delete;
    BehaviourListIterator& operator=(const BehaviourListIterator&) = delete;
    // Members not reached go back to the active list, in their order.
    ~BehaviourListIterator();

    // The next behaviour, already back in the active list; null after the last.
    Behaviour* Next();

private:
    List<Behaviour>& m_Active;
    List<Behaviour> m_Waiting;
};

// An ordered set of behaviours that the player loop runs once per stage, in ascending execution
// order and, within an order, in the order they were added. Removing a behaviour is unlinking its
// node; the manager is not consulted, so removal is constant time and safe during a pass.
//
// Threads: main thread only, no locks.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Frees the list heads; the nodes belong to the behaviours and are only unlinked.
    virtual ~BaseBehaviourManager() = default;

    // The manager pass.
    virtual void Update() = 0;

    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    static void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    void MergePendingLists();

protected:
    using Operation = void (Behaviour::*)();
    void RunPass(Operation operation);

private:
    using ListsMap = std::map<int, BehaviourLists, std::less<int>,
        LabelledAllocator<std::pair<const int, BehaviourLists>, kMemManager>>;
    ListsMap m_Lists;
};
