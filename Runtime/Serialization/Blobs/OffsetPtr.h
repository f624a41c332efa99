#pragma once

#include <cstddef>
#include <cstdint>

// A pointer stored as the distance in bytes from its own location to its target (0: none), so
// that a tree of records in one block stays valid wherever the block is copied. Copying the
// pointer itself elsewhere would change its meaning: it is set, not copied.
template<class T> class OffsetPtr
{
public:
    using element_type = T;

    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + static_cast<intptr_t>(m_Offset));
    }
    void Set(T* target)
    {
        m_Offset = target == nullptr ? 0
                                     : static_cast<int64_t>(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this));
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    int64_t m_Offset = 0;
};

template<class T> struct IsOffsetPtrType
{
    static constexpr bool value = false;
};
template<class T> struct IsOffsetPtrType<OffsetPtr<T>>
{
    static constexpr bool value = true;
};
