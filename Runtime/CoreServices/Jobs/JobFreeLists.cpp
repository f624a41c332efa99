#include "Runtime/CoreServices/Jobs/JobFreeLists.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <new>

namespace
{
// Guards the user count and the creation and destruction of the two stacks.
Mutex s_Mutex;
int s_Users = 0;
AtomicStack* s_Jobs = nullptr;
// Holders, each carrying its group in payload word 0.
AtomicStack* s_Groups = nullptr;

constexpr size_t kCacheLine = 64;

void FreeJobNode(AtomicNode* node)
{
    FreeLabeled(node, kMemThread);
}

void FreeHolderAndGroup(AtomicNode* holder)
{
    JobGroup* group = static_cast<JobGroup*>(holder->data[0]);
    group->~JobGroup();
    FreeLabeled(group, kMemThread);
    FreeLabeled(holder, kMemThread);
}

template<class FreeNode> void FreeChain(AtomicNode* node, FreeNode freeNode)
{
    while (node != nullptr)
    {
        AtomicNode* next = node->next;
        freeNode(node);
        node = next;
    }
}

// A few nodes of each kind kept by each thread in front of the shared lists: scheduling and
// finishing a job on one thread then touches no shared free list at all. Private to the thread,
// so no other thread can be reading a node when it is freed here.
class ThreadNodeCache
{
public:
    static constexpr int kCapacity = 64;

    // The counted stack of freed nodes, plus an uncounted chain taken whole from the shared list.
    // A full stack goes to the shared list in one swap, and an empty cache takes the whole shared
    // list in one: nodes freed on one thread and allocated on another (a worker finishing what
    // the main thread scheduled) cross over in batches instead of one contended swap each.
    struct List
    {
        AtomicNode* top = nullptr;
        AtomicNode* bottom = nullptr;
        int count = 0;
        AtomicNode* taken = nullptr;

        // The links stay atomic: a thread that lost a race for this node on a shared list may
        // still read its link.
        AtomicNode* Pop()
        {
            AtomicNode* node = top;
            if (node != nullptr)
            {
                top = node->Next();
                --count;
                return node;
            }
            node = taken;
            if (node != nullptr)
                taken = node->Next();
            return node;
        }
        AtomicNode* PopOrRefill(AtomicStack* shared)
        {
            if (AtomicNode* node = Pop())
                return node;
            taken = shared->PopAll();
            return Pop();
        }
        void Push(AtomicNode* node, AtomicStack* shared)
        {
            if (count == kCapacity)
            {
                shared->PushAll(top, bottom);
                top = nullptr;
                count = 0;
            }
            if (count == 0)
                bottom = node;
            node->Link(top);
            top = node;
            ++count;
        }
    };

    // At thread exit the nodes go back to the shared lists, or are freed when no queue is left.
    ~ThreadNodeCache()
    {
        Mutex::ScopedLock lock(s_Mutex);
        ReturnAll();
    }

    // Under s_Mutex.
    void ReturnAll()
    {
        Flush(m_Jobs, s_Jobs, &FreeJobNode);
        Flush(m_Groups, s_Groups, &FreeHolderAndGroup);
    }

    List& Jobs() { return m_Jobs; }
    List& Groups() { return m_Groups; }

private:
    static void Flush(List& list, AtomicStack* shared, void (*freeNode)(AtomicNode*))
    {
        while (AtomicNode* node = list.Pop())
        {
            if (shared != nullptr)
                shared->Push(node);
            else
                freeNode(node);
        }
    }

    List m_Jobs;
    List m_Groups;
};

thread_local ThreadNodeCache t_Cache;
} // namespace

void JobFreeLists::Acquire()
{
    Mutex::ScopedLock lock(s_Mutex);
    if (s_Users++ == 0)
    {
        s_Jobs = CreateAtomicStack();
        s_Groups = CreateAtomicStack();
    }
}

void JobFreeLists::Release()
{
    Mutex::ScopedLock lock(s_Mutex);
    if (s_Users == 0 || --s_Users != 0)
        return;
    // The releasing thread outlives the lists (the main thread does, to process exit, when the
    // allocators may already be gone), so its cache goes now rather than at its exit.
    t_Cache.ReturnAll();
    FreeChain(s_Jobs->PopAll(), &FreeJobNode);
    FreeChain(s_Groups->PopAll(), &FreeHolderAndGroup);
    DestroyAtomicStack(s_Jobs);
    DestroyAtomicStack(s_Groups);
    s_Jobs = nullptr;
    s_Groups = nullptr;
}

JobNode* JobFreeLists::AllocateJob()
{
    AtomicNode* node = t_Cache.Jobs().PopOrRefill(s_Jobs);
    if (node != nullptr)
        return static_cast<JobNode*>(node);
    void* memory = MallocLabeled(sizeof(JobNode), kCacheLine, kMemThread, 0, __FILE__, __LINE__);
    return new (memory) JobNode {};
}

void JobFreeLists::FreeJob(JobNode* job)
{
    t_Cache.Jobs().Push(job, s_Jobs);
}

JobGroup* JobFreeLists::AllocateGroup()
{
    AtomicNode* holder = t_Cache.Groups().PopOrRefill(s_Groups);
    if (holder != nullptr)
    {
        JobGroup* group = static_cast<JobGroup*>(holder->data[0]);
        group->holder = holder;
        return group;
    }
    // Holders are 32-byte "Thread" blocks like the queues' own dummy nodes: the group queues
    // rotate them and free whichever node they hold last.
    void* holderMemory = MallocLabeled(sizeof(AtomicNode), 16, kMemThread, 0, __FILE__, __LINE__);
    void* groupMemory = MallocLabeled(sizeof(JobGroup), kCacheLine, kMemThread, 0, __FILE__, __LINE__);
    holder = new (holderMemory) AtomicNode {};
    JobGroup* group = new (groupMemory) JobGroup {};
    group->state.Clear();
    // As if a scheduling with tag -2 had finished, leaving the cell at {null, 0}.
    group->createdTag = uint64_t(0) - 2;
    group->holder = holder;
    holder->data[0] = group;
    return group;
}

void JobFreeLists::FreeGroup(JobGroup* group)
{
    t_Cache.Groups().Push(group->holder, s_Groups);
}
