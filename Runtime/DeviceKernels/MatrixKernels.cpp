/*
 * Multiplies and transposes packed matrices, with every product going through KernelProduct.
 * Results are held in locals until the inputs of that matrix are read.
 */
#include "Runtime/DeviceKernels/MatrixKernels.h"

#include "Runtime/DeviceKernels/KernelVector.h"

void TransposeMatrix4x4(const float* src, float* dst)
{
    // The temporary makes in-place use work: src[12], row 0 of column 3, lands in t[3] before
    // anything is overwritten.
    float t[16];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            t[4 * row + column] = src[4 * column + row];
    }
    for (int i = 0; i < 16; ++i)
        dst[i] = t[i];
}

void MultiplyMatrices4x4(const float* a, const float* b, float* out)
{
    // All four product columns are formed before the first store, so out may be a or b.
    const KernelMatrixColumns product = KernelProduct(KernelLoadMatrix(a), b);
    KernelStoreMatrix(out, product);
}

void MultiplyMatrixArray4x4(const float* a, const float* b, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4(a + 16 * i, b + 16 * i, out + 16 * i);
}

void MultiplyMatrixArrayWithBase4x4(const float* base, const float* a, const float* b, float* out, int count)
{
    // Loaded once, before any store, so the base is not read again in the loop.
    const KernelMatrixColumns baseColumns = KernelLoadMatrix(base);
    for (int i = 0; i < count; ++i)
    {
        const KernelMatrixColumns t = KernelProduct(baseColumns, a + 16 * i);
        // MultiplyMatrices4x4 takes its left operand from memory, hence the spill.
        float tValues[16];
        KernelStoreMatrix(tValues, t);
        MultiplyMatrices4x4(tValues, b + 16 * i, out + 16 * i);
    }
}
