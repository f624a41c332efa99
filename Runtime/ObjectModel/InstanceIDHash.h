#pragma once

#include <cstddef>
#include <cstdint>

// Bob Jenkins' 32-bit integer mix. Instance ids step by 2 and cluster, so the buckets of an
// open-addressing table need a real mix rather than the identity.
struct InstanceIDHash
{
    static constexpr uint32_t Mix(uint32_t a)
    {
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }

    size_t operator()(int32_t key) const { return Mix(static_cast<uint32_t>(key)); }
};
