#pragma once

namespace AudioKit
{
enum SpectrumWindow : int
{
    kWindowRectangle = 0,
    kWindowTriangle = 1,
    kWindowHamming = 2,
    kWindowHann = 3,
    kWindowBlackman = 4,
    kWindowBlackmanHarris = 5,
};

// The window's weight of sample i of n (i in 0..n-1).
double SpectrumWindowWeight(int windowType, int i, int n);

// `bins` magnitudes 2|X(k)|/n of the windowed `samples` (n, a power of two, at least 2 x bins).
// Kit result; the work buffers come from the kit's allocator.
int ComputeMagnitudeSpectrum(const float* samples, int n, int windowType, float* magnitudes, int bins);
} // namespace AudioKit
