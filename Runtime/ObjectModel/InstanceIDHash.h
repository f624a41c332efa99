#pragma once

#include "Runtime/CoreServices/Hashing/IntegerHash.h"

#include <cstddef>
#include <cstdint>

// Instance ids step by 2 and cluster, so the buckets of an open-addressing table need a real
// mix rather than the identity.
struct InstanceIDHash
{
    static constexpr uint32_t Mix(uint32_t a) { return MixInteger32(a); }

    size_t operator()(int32_t key) const { return Mix(static_cast<uint32_t>(key)); }
};
