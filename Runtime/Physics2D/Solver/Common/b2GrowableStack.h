/*
 * Entries are reached through one pointer that addresses either the inline array or a heap block.
 * Growth and the destructor compare that pointer with the inline array to learn whether there is a
 * block to free.
 */
#pragma once

#include "Runtime/Physics2D/Solver/Common/b2Settings.h"

#include <cstring>

// A stack that lives in place up to N entries and moves to the heap, doubling, beyond that.
template<typename T, int N>
class b2GrowableStack
{
public:
    b2GrowableStack() : m_stack(m_array), m_count(0), m_capacity(N) {}
    ~b2GrowableStack()
    {
        if (m_stack != m_array)
            b2Free(m_stack);
    }

    b2GrowableStack(const b2GrowableStack&) = delete;
    b2GrowableStack& operator=(const b2GrowableStack&) = delete;

    void Push(const T& element)
    {
        if (m_count == m_capacity)
        {
            T* old = m_stack;
            m_capacity *= 2;
            m_stack = static_cast<T*>(b2Alloc(m_capacity * static_cast<int32_t>(sizeof(T))));
            // Entries move as raw bytes, so T must be trivially copyable.
            std::memcpy(m_stack, old, m_count * sizeof(T));
            if (old != m_array)
                b2Free(old);
        }
        m_stack[m_count++] = element;
    }

    // There is no empty check: callers test GetCount first.
    T Pop() { return m_stack[--m_count]; }
    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }

private:
    T* m_stack;
    T m_array[N];
    int32_t m_count;
    int32_t m_capacity;
};
