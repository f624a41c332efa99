#pragma once

// The first published gradient-noise code, in plain C over tables handed in, to check the game's
// noise against and to time it beside.
#ifdef __cplusplus
extern "C"
{
#endif

    enum
    {
        kReferenceNoiseTableSize = 256 + 256 + 2
    };

    // Copies the permutation and the two-dimensional gradients (x, y pairs) in.
    void ReferenceNoiseLoad(const int* permutation, const float* gradients2);
    float ReferenceNoise2(float x, float y);

#ifdef __cplusplus
}
#endif
