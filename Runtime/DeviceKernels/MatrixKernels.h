#pragma once

// Bulk 4x4 matrix arithmetic. A matrix is 16 floats in column-major order (row r, column c at
// index 4c + r; the translation in column 3); arrays of matrices are packed. Only 32-bit float
// alignment is assumed. Each column of a product is accumulated with fused multiply-adds:
//   out.col j = a.col0 * b(0,j), then + a.col1 * b(1,j), + a.col2 * b(2,j), + a.col3 * b(3,j)

// dst = transpose(src); dst may be src.
void TransposeMatrix4x4(const float* src, float* dst);
// out = a x b; out may be a or b: both are read whole before out is written.
void MultiplyMatrices4x4(const float* a, const float* b, float* out);
// out[i] = a[i] x b[i] for i < count; nothing when count < 1.
void MultiplyMatrixArray4x4(const float* a, const float* b, float* out, int count);
// out[i] = (base x a[i]) x b[i] for i < count; out may be a (the skinning set-up passes one
// array for both). Nothing when count < 1.
void MultiplyMatrixArrayWithBase4x4(const float* base, const float* a, const float* b, float* out, int count);
