#pragma once

#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <set>

// Allocates from the system heap and keeps the blocks it handed out, so a test can see that a
// destroy function returned everything its create function took.
class TrackingAllocator final : public animrt::memory::Allocator
{
public:
    ~TrackingAllocator()
    {
        for (void* block : m_Live)
            std::free(block);
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        void* block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        m_Live.insert(block);
        return block;
    }
    void Deallocate(void* pointer) override
    {
        if (pointer != nullptr)
            m_Live.erase(pointer);
        std::free(pointer);
    }
    size_t LiveCount() const { return m_Live.size(); }

private:
    std::set<void*> m_Live;
};

// A constant holding the given values in order.
inline ValueArrayConstant* MakeValueConstant(animrt::memory::Allocator& allocator, std::initializer_list<ValueConstant> values)
{
    ValueArrayConstant* constant = CreateValueArrayConstant(kLastType, uint32_t(values.size()), allocator);
    uint32_t i = 0;
    for (const ValueConstant& value : values)
        constant->m_ValueArray[i++] = value;
    return constant;
}

inline void ExpectFloat4Near(const animrt::math::float4& actual, const animrt::math::float4& expected, const char* what,
    float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}
