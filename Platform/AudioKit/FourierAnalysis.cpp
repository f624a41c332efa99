/*
 * Weighs a block of samples with a window, runs an in-place Fourier transform over it and hands
 * back its lowest bins as magnitudes. Nothing is kept between calls: the one work buffer is
 * allocated and freed inside the transform function.
 */
#include "Platform/AudioKit/FourierAnalysis.h"

#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/AudioKitTypes.h"

#include <cmath>
#include <complex>
#include <new>
#include <utility>

namespace AudioKit
{
double SpectrumWindowWeight(int windowType, int i, int n)
{
    const double pi = 3.14159265358979323846;
    // Position in the window from 0 to 1, both ends included: for n = 5, i = 2 gives 0.5, where
    // the Hann weight is 1. The guard keeps n = 1 from dividing by zero.
    const double x = n > 1 ? double(i) / double(n - 1) : 0.0;
    switch (windowType)
    {
        case kWindowTriangle:
            return 1.0 - std::fabs(2.0 * x - 1.0);
        case kWindowHamming:
            return 0.54 - 0.46 * std::cos(2.0 * pi * x);
        case kWindowHann:
            return 0.5 * (1.0 - std::cos(2.0 * pi * x));
        case kWindowBlackman:
            return 0.42 - 0.5 * std::cos(2.0 * pi * x) + 0.08 * std::cos(4.0 * pi * x);
        case kWindowBlackmanHarris:
            return 0.35875 - 0.48829 * std::cos(2.0 * pi * x) + 0.14128 * std::cos(4.0 * pi * x)
                - 0.01168 * std::cos(6.0 * pi * x);
        default:
            return 1.0;
    }
}

int ComputeMagnitudeSpectrum(const float* samples, int n, int windowType, float* magnitudes, int bins)
{
    // Up to n / 2 + 1 bins can be asked for: with real input, the bins above that only mirror the
    // lower ones.
    if (n < 2 || (n & (n - 1)) != 0 || bins > n / 2 + 1)
        return kResultInvalidParam;
    using Complex = std::complex<double>;
    Complex* data = static_cast<Complex*>(Allocate(sizeof(Complex) * size_t(n), kMemoryDSPBuffer));
    if (data == nullptr)
        return kResultMemory;
    for (int i = 0; i < n; ++i)
        new (&data[i]) Complex(double(samples[i]) * SpectrumWindowWeight(windowType, i, n), 0.0);

    // Iterative radix-2 transform: bit-reversed order, then butterflies of doubling span.
    for (int i = 1, j = 0; i < n; ++i)
    {
        // Adds one to j from the top bit downwards, which makes j the bit reversal of i: for n =
        // 8, i = 1, 2, 3 gives j = 4, 2, 6.
        int bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair comes up twice; swapping only when i < j keeps the second visit from undoing
        // the first.
        if (i < j)
            std::swap(data[i], data[j]);
    }
    const double pi = 3.14159265358979323846;
    for (int span = 2; span <= n; span <<= 1)
    {
        const Complex step = std::polar(1.0, -2.0 * pi / double(span));
        for (int start = 0; start < n; start += span)
        {
            Complex twiddle(1.0, 0.0);
            for (int k = 0; k < span / 2; ++k)
            {
                const Complex even = data[start + k];
                const Complex odd = data[start + k + span / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + span / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
    for (int k = 0; k < bins; ++k)
        magnitudes[k] = float(2.0 * std::abs(data[k]) / double(n));
    Free(data, kMemoryDSPBuffer);
    return kResultOK;
}
} // namespace AudioKit
