#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <algorithm>
#include <cstddef>

// A set kept as one sorted array: cheap to walk and to copy, for sets that are filled once and
// read often (the property names a program references, for one).
template<typename T> class sorted_vector
{
public:
    using const_iterator = const T*;

    sorted_vector() = default;
    explicit sorted_vector(MemoryLabel label)
        : m_Values(label)
    {
    }

    // False when the value was already present.
    bool insert(const T& value)
    {
        T* position = std::lower_bound(m_Values.begin(), m_Values.end(), value);
        if (position != m_Values.end() && !(value < *position))
            return false;
        m_Values.insert(position, value);
        return true;
    }
    bool contains(const T& value) const { return std::binary_search(m_Values.begin(), m_Values.end(), value); }
    void clear() { m_Values.clear(); }

    size_t size() const { return m_Values.size(); }
    bool empty() const { return m_Values.empty(); }
    const T& operator[](size_t index) const { return m_Values[index]; }
    const_iterator begin() const { return m_Values.begin(); }
    const_iterator end() const { return m_Values.end(); }

private:
    dynamic_array<T> m_Values;
};
