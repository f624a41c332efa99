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

void FreeEverything()
{
    for (AtomicNode* node = s_Jobs->PopAll(); node != nullptr;)
    {
        AtomicNode* next = node->next;
        FreeLabeled(node, kMemThread);
        node = next;
    }
    for (AtomicNode* holder = s_Groups->PopAll(); holder != nullptr;)
    {
        AtomicNode* next = holder->next;
        JobGroup* group = static_cast<JobGroup*>(holder->data[0]);
        group->~JobGroup();
        FreeLabeled(group, kMemThread);
        FreeLabeled(holder, kMemThread);
        holder = next;
    }
}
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
    FreeEverything();
    DestroyAtomicStack(s_Jobs);
    DestroyAtomicStack(s_Groups);
    s_Jobs = nullptr;
    s_Groups = nullptr;
}

JobNode* JobFreeLists::AllocateJob()
{
    if (AtomicNode* node = s_Jobs->Pop())
        return static_cast<JobNode*>(node);
    void* memory = MallocLabeled(sizeof(JobNode), kCacheLine, kMemThread, 0, __FILE__, __LINE__);
    return new (memory) JobNode {};
}

void JobFreeLists::FreeJob(JobNode* job)
{
    s_Jobs->Push(job);
}

JobGroup* JobFreeLists::AllocateGroup()
{
    if (AtomicNode* holder = s_Groups->Pop())
    {
        JobGroup* group = static_cast<JobGroup*>(holder->data[0]);
        group->holder = holder;
        return group;
    }
    // Holders are 32-byte "Thread" blocks like the queues' own dummy nodes: the group queues
    // rotate them and free whichever node they hold last.
    void* holderMemory = MallocLabeled(sizeof(AtomicNode), 16, kMemThread, 0, __FILE__, __LINE__);
    void* groupMemory = MallocLabeled(sizeof(JobGroup), kCacheLine, kMemThread, 0, __FILE__, __LINE__);
    AtomicNode* holder = new (holderMemory) AtomicNode {};
    JobGroup* group = new (groupMemory) JobGroup {};
    group->state.Clear();
    group->holder = holder;
    holder->data[0] = group;
    return group;
}

void JobFreeLists::FreeGroup(JobGroup* group)
{
    s_Groups->Push(group->holder);
}
