/* The xorshift128 generator as Marsaglia published it ("Xorshift RNGs", Journal of Statistical
 * Software 8(14), 2003), with the paper's 32-bit words written as uint32_t: its "unsigned long"
 * was 32 bits wide, here it is 64. The seed words are settable so the test can start it from
 * any state. Kept in C, compiled by the C compiler, as an outside check of XorShiftRandom. */
#include <stdint.h>

static uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;

void xor128_set_state(uint32_t sx, uint32_t sy, uint32_t sz, uint32_t sw)
{
    x = sx;
    y = sy;
    z = sz;
    w = sw;
}

uint32_t xor128(void)
{
    uint32_t t;
    t = (x ^ (x << 11));
    x = y;
    y = z;
    z = w;
    return (w = (w ^ (w >> 19)) ^ (t ^ (t >> 8)));
}
