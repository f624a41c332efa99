#pragma once

#include "Runtime/CoreServices/Threads/Thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

// A job function that counts its runs in the std::atomic<int> it is given.
inline void CountRun(void* counter)
{
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

// Polls `condition` until it holds or `seconds` pass; answers whether it held.
template<class Condition> bool WaitUntil(Condition condition, double seconds = 10.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Thread::Sleep(0.0005);
    }
    return true;
}

// The system names of this process's threads, as /proc lists them.
inline std::vector<std::string> ThreadNamesOfProcess()
{
    std::vector<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return names;
    while (dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    closedir(tasks);
    return names;
}

// The number of threads of this process whose system name is `name`.
inline int CountThreadsNamed(const std::string& name)
{
    const std::vector<std::string> names = ThreadNamesOfProcess();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Waits until exactly `expected` threads carry `name`: new threads name themselves as they start.
inline int WaitForThreadsNamed(const std::string& name, int expected)
{
    int count = 0;
    WaitUntil([&] { return (count = CountThreadsNamed(name)) == expected; }, 5.0);
    return count;
}
