#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class ProgramParameterSet;

// The last value sent to each uniform location of one program (16 bytes each), so that repeated
// uploads of unchanged vectors make no GL call. Starts as all-ones bytes: the first upload to a
// location always reaches GL. Locations outside the cache are never cached.
class GlslUniformCacheGLES
{
public:
    // Sized for one more than the highest location of a single, one-row value parameter.
    void Allocate(const ProgramParameterSet& parameters);
    // True when the `words` 32-bit words at the location already hold `values`; otherwise stores
    // them and answers false.
    bool UpdateAndCompare(int location, const uint32_t* values, int words);
    size_t EntryCount() const { return m_Words.size() / 4; }

private:
    dynamic_array<uint32_t> m_Words = dynamic_array<uint32_t>(kMemShader);
};
