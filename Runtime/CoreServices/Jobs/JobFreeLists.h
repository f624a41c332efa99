#pragma once

#include "Runtime/CoreServices/Jobs/JobGroup.h"
#include "Runtime/CoreServices/Jobs/JobNode.h"

// The process-wide free lists of job nodes and of groups with their holders, shared by every job
// queue. Each queue acquires them for its lifetime; the first acquire creates them and the last
// release frees every node and group they hold (label "Thread"). Nothing is freed while a queue
// lives: a thread popping a free list may still read the node it saw on top.
//
// Threads: Allocate* and Free* are lock-free and may be called from any thread while a queue
// holds the lists; Acquire and Release take a mutex.
class JobFreeLists
{
public:
    static void Acquire();
    static void Release();

    // A job node, linked to nothing; the caller fills it.
    static JobNode* AllocateJob();
    static void FreeJob(JobNode* job);
    // A group bound to its holder, with its state tag as the previous scheduling left it (even).
    static JobGroup* AllocateGroup();
    // Returns the group and its current holder (group->holder) to the free list.
    static void FreeGroup(JobGroup* group);
};
