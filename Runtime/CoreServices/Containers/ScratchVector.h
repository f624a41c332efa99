#pragma once

#include <utility>
#include <vector>

// A vector borrowed for the length of a scope from its thread's free list, and given back empty
// with its storage: a path that runs every frame allocates only until its lists have grown to
// their largest. A free list rather than one vector, because the scope may be entered again
// before it ends (a callback that runs the same path).
template<typename T> class ScratchVector
{
public:
    ScratchVector()
    {
        std::vector<std::vector<T>>& free = FreeList();
        if (!free.empty())
        {
            m_Items = std::move(free.back());
            free.pop_back();
        }
    }
    ~ScratchVector()
    {
        m_Items.clear();
        FreeList().push_back(std::move(m_Items));
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& Items() { return m_Items; }

private:
    static std::vector<std::vector<T>>& FreeList()
    {
        thread_local std::vector<std::vector<T>> free;
        return free;
    }

    std::vector<T> m_Items;
};
