/*
 * Measures the vertex transform kernels and the matrix array kernel on fixed pseudo-random input.
 * Inputs and outputs are allocated before each timed loop, and each comparison run repeats the
 * seeds and sizes of the kernel it stands beside. The vertex runs count vertices as items, the
 * matrix runs count matrices, so rates compare only within one group. After each pass the output
 * is marked as used, which keeps the compiler from dropping the work.
 */
#include "Runtime/DeviceKernels/MatrixKernels.h"
#include "Runtime/DeviceKernels/VertexKernels.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstring>
#include <random>
#include <vector>

// Stream kernels in vertices per second beside a plain memcpy of the same input and output
// bytes (the floor: the kernel cannot move its bytes faster) and a glm loop doing the same
// arithmetic. 1,000 vertices per iteration, all in L1/L2.
namespace
{
constexpr int kStreamVertices = 1000;
constexpr int kMatrixArrayCount = 64;

// The same count and seed give the same values, which is how a kernel and its comparison run work
// on identical data. Values lie between -2 and 2.
std::vector<float> RandomFloats(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<float> floats(count);
    for (float& f : floats)
        f = value(random);
    return floats;
}

// Column-major and affine: the translation (10, -20, 30) sits in elements 12 to 14 and the bottom
// row is 0, 0, 0, 1.
const float kBenchmarkMatrix[16]
    = {0.8f, 0.3f, -0.5f, 0.0f, -0.2f, 1.1f, 0.4f, 0.0f, 0.6f, -0.7f, 0.9f, 0.0f, 10.0f, -20.0f, 30.0f, 1.0f};

// Row 2, column 1: position, normal, 4 extra bytes, tangent in (44 bytes); the same out.
void BM_TransformVerticesPositionNormalTangent(benchmark::State& state)
{
    // Eleven floats make one 44-byte record: 3 position, 3 normal, 1 extra, 4 tangent.
    const std::vector<float> input = RandomFloats(size_t(kStreamVertices) * 11, 1);
    std::vector<uint8_t> output(size_t(kStreamVertices) * 44);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(input.data());
    for (auto _ : state)
    {
        // The second argument is one past the last input byte. Byte 24 of a record, after 12 bytes
        // of position and 12 of normal, is where the extra 4 bytes begin, and the tangent follows
        // at byte 28. Changing the record layout means changing these offsets, the stride and the
        // glm loop together.
        TransformVerticesKernels[2][1](
            in, in + input.size() * 4, in + 24, kBenchmarkMatrix, output.data(), 44, in + 28);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStreamVertices);
}
BENCHMARK(BM_TransformVerticesPositionNormalTangent);

void BM_TransformVerticesPositionNormalTangentGlm(benchmark::State& state)
{
    const std::vector<float> input = RandomFloats(size_t(kStreamVertices) * 11, 1);
    std::vector<float> output(size_t(kStreamVertices) * 11);
    const glm::mat4 m = glm::make_mat4(kBenchmarkMatrix);
    for (auto _ : state)
    {
        for (int v = 0; v < kStreamVertices; ++v)
        {
            const float* source = input.data() + 11 * v;
            float* out = output.data() + 11 * v;
            // w = 1 lets the translation act on the position; w = 0 below keeps it out of the
            // normal and tangent, which are directions.
            const glm::vec4 p = m * glm::vec4(source[0], source[1], source[2], 1.0f);
            const glm::vec4 n = m * glm::vec4(source[3], source[4], source[5], 0.0f);
            const glm::vec4 t = m * glm::vec4(source[7], source[8], source[9], 0.0f);
            // Copying 12 bytes drops the w of the glm result, so the next field of the record is
            // not overwritten.
            std::memcpy(out, &p, 12);
            std::memcpy(out + 3, &n, 12);
            // The extra value and, below, the tangent's fourth component pass through
            // untransformed.
            out[6] = source[6];
            std::memcpy(out + 7, &t, 12);
            out[10] = source[10];
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStreamVertices);
}
BENCHMARK(BM_TransformVerticesPositionNormalTangentGlm);

void BM_TransformVerticesMemcpyFloor(benchmark::State& state)
{
    const std::vector<float> input = RandomFloats(size_t(kStreamVertices) * 11, 1);
    // A second source buffer lets the run write output-sized data without reading the first one
    // again. Each iteration makes two copies of 44,000 bytes, one for the input size and one for
    // the output size.
    const std::vector<float> outputSource(input.size(), 1.0f);
    std::vector<float> scratch(input.size());
    std::vector<float> output(input.size());
    for (auto _ : state)
    {
        std::memcpy(scratch.data(), input.data(), input.size() * 4);
        std::memcpy(output.data(), outputSource.data(), output.size() * 4);
        benchmark::DoNotOptimize(scratch.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStreamVertices);
}
BENCHMARK(BM_TransformVerticesMemcpyFloor);

// Positions only (row 0, column 0): 12 bytes in and out.
void BM_TransformVerticesPositions(benchmark::State& state)
{
    // Three floats per vertex with another seed. The two null arguments stand where the
    // full-record run passes its extra bytes and tangent, which this layout does not have.
    const std::vector<float> input = RandomFloats(size_t(kStreamVertices) * 3, 2);
    std::vector<float> output(input.size());
    for (auto _ : state)
    {
        TransformVerticesKernels[0][0](
            input.data(), input.data() + input.size(), nullptr, kBenchmarkMatrix, output.data(), 12, nullptr);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStreamVertices);
}
BENCHMARK(BM_TransformVerticesPositions);

void BM_TransformSpriteVertices(benchmark::State& state)
{
    // Records grow from 20 bytes (five floats) to 24 bytes, so input and output need separate
    // sizes here and in the memcpy run below.
    const std::vector<float> input = RandomFloats(size_t(kStreamVertices) * 5, 3);
    std::vector<uint8_t> output(size_t(kStreamVertices) * 24);
    for (auto _ : state)
    {
        TransformSpriteVertices(
            input.data(), input.data() + input.size(), kBenchmarkMatrix, output.data(), 0xFF00FF00u);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStreamVertices);
}
BENCHMARK(BM_TransformSpriteVertices);

void BM_TransformSpriteVerticesMemcpyFloor(benchmark::State& state)
{
    const std::vector<float> input = RandomFloats(size_t(kStreamVertices) * 5, 3);
    const std::vector<uint8_t> outputSource(size_t(kStreamVertices) * 24, 0x5A);
    // Sized in bytes: 5,000 floats give 20,000 bytes for the input copy, against 24,000 for the
    // output copy.
    std::vector<uint8_t> scratch(input.size() * 4);
    std::vector<uint8_t> output(outputSource.size());
    for (auto _ : state)
    {
        std::memcpy(scratch.data(), input.data(), scratch.size());
        std::memcpy(output.data(), outputSource.data(), output.size());
        benchmark::DoNotOptimize(scratch.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStreamVertices);
}
BENCHMARK(BM_TransformSpriteVerticesMemcpyFloor);

// The skinning set-up's form: base x a[i] x b[i], written over a.
void BM_MultiplyMatrixArrayWithBase(benchmark::State& state)
{
    const std::vector<float> base = RandomFloats(16, 4);
    std::vector<float> a = RandomFloats(size_t(kMatrixArrayCount) * 16, 5);
    const std::vector<float> b = RandomFloats(size_t(kMatrixArrayCount) * 16, 6);
    // The destination is a separate buffer with room for 64 matrices of 16 floats.
    std::vector<float> out(a.size());
    for (auto _ : state)
    {
        MultiplyMatrixArrayWithBase4x4(base.data(), a.data(), b.data(), out.data(), kMatrixArrayCount);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMatrixArrayCount);
}
BENCHMARK(BM_MultiplyMatrixArrayWithBase);

void BM_MultiplyMatrixArrayWithBaseGlm(benchmark::State& state)
{
    // Seeds 4, 5 and 6 match the kernel run, so both multiply the same matrices.
    const std::vector<float> baseFloats = RandomFloats(16, 4);
    const std::vector<float> aFloats = RandomFloats(size_t(kMatrixArrayCount) * 16, 5);
    const std::vector<float> bFloats = RandomFloats(size_t(kMatrixArrayCount) * 16, 6);
    const glm::mat4 base = glm::make_mat4(baseFloats.data());
    std::vector<glm::mat4> a(kMatrixArrayCount), b(kMatrixArrayCount), out(kMatrixArrayCount);
    for (int i = 0; i < kMatrixArrayCount; ++i)
    {
        // Conversion to glm types happens before timing, so only the products are measured.
        a[size_t(i)] = glm::make_mat4(aFloats.data() + 16 * i);
        b[size_t(i)] = glm::make_mat4(bFloats.data() + 16 * i);
    }
    for (auto _ : state)
    {
        // Evaluated left to right as (base x a) x b: two full matrix products per element.
        for (int i = 0; i < kMatrixArrayCount; ++i)
            out[size_t(i)] = base * a[size_t(i)] * b[size_t(i)];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMatrixArrayCount);
}
BENCHMARK(BM_MultiplyMatrixArrayWithBaseGlm);
} // namespace
