#pragma once

#include <cstdint>
#include <cstring>

// 16-bit index streams for batching, sprites and the canvas. Inline: a quad has six indices, and
// a call would add a seventh to their rebase.

// One step of the rebase: as many indices as `Lanes` holds, in lanes of the compiler's vector
// extension (SSE2 here, NEON on the device), whose 16-bit sums wrap.
template<class Lanes> inline void RebaseIndexLanes(const uint16_t* in, uint16_t* out, uint16_t base)
{
    Lanes lanes;
    std::memcpy(&lanes, in, sizeof(lanes));
    lanes += base;
    std::memcpy(out, &lanes, sizeof(lanes));
}

// out[i] = in[i] + base for i < count, wrapping as 16-bit indices do; count < 1 writes nothing.
// out does not overlap in. Eight, four and two at a time: a quad's six indices are one four-wide
// and one two-wide add.
inline void RebaseIndices(const uint16_t* in, uint16_t* out, int count, uint16_t base)
{
    typedef uint16_t Indices8 __attribute__((vector_size(16)));
    typedef uint16_t Indices4 __attribute__((vector_size(8)));
    typedef uint16_t Indices2 __attribute__((vector_size(4)));
    int i = 0;
    for (; i + 8 <= count; i += 8)
        RebaseIndexLanes<Indices8>(in + i, out + i, base);
    if (i + 4 <= count)
    {
        RebaseIndexLanes<Indices4>(in + i, out + i, base);
        i += 4;
    }
    if (i + 2 <= count)
    {
        RebaseIndexLanes<Indices2>(in + i, out + i, base);
        i += 2;
    }
    if (i < count)
        out[i] = uint16_t(in[i] + base);
}
