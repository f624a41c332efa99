/*
 * Times the engine's matrix, box and curve routines beside glm and plain scalar versions of the
 * same work. Matrix and box cases build a pool of inputs before timing starts, then run one
 * operation over the whole pool in each iteration and report items processed. Curve cases answer a
 * single query per iteration instead. Fixed seeds feed every generator, so variants under
 * comparison work on the same data.
 */
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

// Inputs cycle through a small pool so that every iteration does real work on data in L1.
namespace
{
// Must stay a power of two: RunOverPool wraps its index with a mask of kPoolSize - 1.
constexpr int kPoolSize = 256;

std::vector<Matrix4x4f> RandomAffineMatrices()
{
    // Seeded afresh on each call, so every matrix benchmark, the glm ones included, gets the same
    // pool.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<Matrix4x4f> matrices(kPoolSize);
    for (Matrix4x4f& m : matrices)
    {
        const Quaternionf q = Normalize(Quaternionf(value(random), value(random), value(random), value(random)));
        // Scales fall between 1.5 - 2 * 0.5 = 0.5 and 1.5 + 2 * 0.5 = 2.5. None comes near zero,
        // so the inversion benchmarks always get an invertible matrix.
        m.SetTRS(Vector3f(value(random), value(random), value(random)), q,
            Vector3f(1.5f + value(random) * 0.5f, 1.5f + value(random) * 0.5f, 1.5f + value(random) * 0.5f));
    }
    return matrices;
}

std::vector<glm::mat4> ToGlm(const std::vector<Matrix4x4f>& matrices)
{
    // Both are column-major with 16 contiguous floats.
    std::vector<glm::mat4> result(matrices.size());
    for (size_t i = 0; i < matrices.size(); ++i)
        std::memcpy(&result[i], matrices[i].m_Data, sizeof(glm::mat4));
    return result;
}

// The textbook triple loop, the baseline any specialised product has to beat.
void MultiplyScalar(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.Get(r, k) * b.Get(k, c);
            // Written while a and b are still being read, so out must be a different matrix: if it
            // were a, element (0, 1) would be summed from the new (0, 0).
            out.Get(r, c) = sum;
        }
    }
}

// Each iteration runs one operation over the whole pool, writing every result, so that the
// numbers are per item and independent of loop overhead.
template<typename Input, typename Output, typename Operation>
void RunOverPool(benchmark::State& state, const std::vector<Input>& inputs, Operation operation)
{
    // Allocated before the timed loop. The loop counts to kPoolSize, not to inputs.size(), so
    // callers must pass at least that many inputs.
    std::vector<Output> outputs(inputs.size());
    for (auto _ : state)
    {
        // Pairs each item with its successor; the last one wraps to the first, (255 + 1) & 255 =
        // 0. Operations on one matrix ignore the second argument.
        for (int i = 0; i < kPoolSize; ++i)
            operation(inputs[i], inputs[(i + 1) & (kPoolSize - 1)], outputs[i]);
        // Letting the pointer escape and then clobbering memory makes the compiler treat the
        // results as read. Without the pair it could drop the stores, and the work with them.
        benchmark::DoNotOptimize(outputs.data());
        benchmark::ClobberMemory();
    }
    // The time reported per iteration covers all 256 operations; this count gives the rate for
    // single ones.
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoolSize);
}

void BM_MatrixMultiply(benchmark::State& state)
{
    RunOverPool<Matrix4x4f, Matrix4x4f>(state, RandomAffineMatrices(),
        [](const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out) { MultiplyMatrices4x4(a, b, out); });
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixMultiplyAffine(benchmark::State& state)
{
    RunOverPool<Matrix4x4f, Matrix4x4f>(state, RandomAffineMatrices(),
        [](const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out) { MultiplyAffine(a, b, out); });
}
BENCHMARK(BM_MatrixMultiplyAffine);

void BM_MatrixMultiplyGlm(benchmark::State& state)
{
    RunOverPool<glm::mat4, glm::mat4>(state, ToGlm(RandomAffineMatrices()),
        [](const glm::mat4& a, const glm::mat4& b, glm::mat4& out) { out = a * b; });
}
BENCHMARK(BM_MatrixMultiplyGlm);

void BM_MatrixMultiplyScalar(benchmark::State& state)
{
    RunOverPool<Matrix4x4f, Matrix4x4f>(state, RandomAffineMatrices(), MultiplyScalar);
}
BENCHMARK(BM_MatrixMultiplyScalar);

void BM_InvertMatrixGeneral(benchmark::State& state)
{
    // Uses the same affine pool as the affine inversions, so the difference between them is the
    // price of generality.
    RunOverPool<Matrix4x4f, Matrix4x4f>(state, RandomAffineMatrices(),
        [](const Matrix4x4f& m, const Matrix4x4f&, Matrix4x4f& out) { InvertMatrixGeneral(m, out); });
}
BENCHMARK(BM_InvertMatrixGeneral);

void BM_InvertMatrixGeneralGlm(benchmark::State& state)
{
    RunOverPool<glm::mat4, glm::mat4>(state, ToGlm(RandomAffineMatrices()),
        [](const glm::mat4& m, const glm::mat4&, glm::mat4& out) { out = glm::inverse(m); });
}
BENCHMARK(BM_InvertMatrixGeneralGlm);

void BM_InvertMatrixAffine(benchmark::State& state)
{
    RunOverPool<Matrix4x4f, Matrix4x4f>(state, RandomAffineMatrices(),
        [](const Matrix4x4f& m, const Matrix4x4f&, Matrix4x4f& out) { InvertMatrixAffine(m, out); });
}
BENCHMARK(BM_InvertMatrixAffine);

void BM_InvertMatrixAffineGlm(benchmark::State& state)
{
    // affineInverse presumes a last row of 0, 0, 0, 1, which matrices composed of translation,
    // rotation and scale have.
    RunOverPool<glm::mat4, glm::mat4>(state, ToGlm(RandomAffineMatrices()),
        [](const glm::mat4& m, const glm::mat4&, glm::mat4& out) { out = glm::affineInverse(m); });
}
BENCHMARK(BM_InvertMatrixAffineGlm);

std::vector<AABB> RandomBoxes()
{
    std::mt19937 random(2);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    std::vector<AABB> boxes(kPoolSize);
    for (AABB& box : boxes)
    {
        box.m_Center = Vector3f(value(random), value(random), value(random));
        // Extents are half sizes and must not be negative; Abs folds the drawn range of -5 to 5
        // onto 0 to 5.
        box.m_Extent = Abs(Vector3f(value(random), value(random), value(random)));
    }
    return boxes;
}

// Row by row, as the formula reads.
void TransformAABBScalar(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    out.m_Center = m.MultiplyPoint3(box.m_Center);
    for (int r = 0; r < 3; ++r)
    {
        // Absolute values keep a negative coefficient from shrinking the box. For a quarter turn
        // about z, row 0 is (0, -1, 0), so extents (1, 2, 3) give a new x extent of |-2| = 2. Each
        // row reads all of box.m_Extent, so out must not be box.
        out.m_Extent[r] = std::fabs(m.Get(r, 0) * box.m_Extent.x) + std::fabs(m.Get(r, 1) * box.m_Extent.y)
            + std::fabs(m.Get(r, 2) * box.m_Extent.z);
    }
}

// Has its own loop because RunOverPool takes inputs of one type, and this needs a box and a
// matrix. The function under test is a template argument, so each one gets its own instantiation.
template<void (*Transform)(const AABB&, const Matrix4x4f&, AABB&)> void BM_TransformAABB(benchmark::State& state)
{
    const std::vector<Matrix4x4f> matrices = RandomAffineMatrices();
    const std::vector<AABB> boxes = RandomBoxes();
    std::vector<AABB> outputs(kPoolSize);
    for (auto _ : state)
    {
        for (int i = 0; i < kPoolSize; ++i)
            Transform(boxes[i], matrices[i], outputs[i]);
        benchmark::DoNotOptimize(outputs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoolSize);
}
BENCHMARK(BM_TransformAABB<TransformAABB>)->Name("BM_TransformAABB");
BENCHMARK(BM_TransformAABB<TransformAABBScalar>)->Name("BM_TransformAABBScalar");
BENCHMARK(BM_TransformAABB<TransformAABBByCorners>)->Name("BM_TransformAABBByCorners");

// 64 keys on [0, 64): a typical particle size-over-lifetime curve is far smaller, which only
// favours the uncached path.
AnimationCurve MakeCurve()
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    AnimationCurve curve;
    for (int i = 0; i < 64; ++i)
    {
        Keyframe key(float(i), value(random));
        // The two slopes are drawn separately, so the tangent usually breaks at a key.
        key.inSlope = value(random);
        key.outSlope = value(random);
        curve.AddKey(key);
    }
    return curve;
}

// How successive queries move along the curve: within one segment, forward in small steps, or
// anywhere. The values travel as benchmark arguments and are cast back from state.range(0).
enum QueryPattern
{
    kCacheHit,
    kNeighbourSegment,
    kRandom,
};

std::vector<float> MakeQueries(QueryPattern pattern)
{
    // A power of two, because the benchmarks wrap their query index with a mask.
    std::vector<float> queries(4096);
    std::mt19937 random(4);
    std::uniform_real_distribution<float> anywhere(0.0f, 63.0f);
    // Stays between the keys at 10 and 11, so after the first query the segment does not change.
    std::uniform_real_distribution<float> withinSegment(10.0f, 10.99f);
    for (size_t i = 0; i < queries.size(); ++i)
    {
        // The neighbour pattern steps by 0.4 through segments of length 1, so two or three queries
        // fall in each: 0, 0.4, 0.8, then 1.2. It starts over past 63, where i = 158 gives 63.2
        // and so 0.2.
        if (pattern == kCacheHit)
            queries[i] = withinSegment(random);
        else if (pattern == kNeighbourSegment)
            queries[i] = std::fmod(float(i) * 0.4f, 63.0f); // a particle's age advancing each frame
        else
            queries[i] = anywhere(random);
    }
    return queries;
}

void BM_CurveEvaluate(benchmark::State& state)
{
    // One curve serves all iterations, so a segment cached by one query is there for the next.
    AnimationCurve curve = MakeCurve();
    const std::vector<float> queries = MakeQueries(QueryPattern(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.Evaluate(queries[i]));
        i = (i + 1) & (queries.size() - 1);
    }
}
BENCHMARK(BM_CurveEvaluate)->ArgName("pattern")->Arg(kCacheHit)->Arg(kNeighbourSegment)->Arg(kRandom);

// Search and Hermite basis on every query: what evaluation costs without the segment cache.
void BM_CurveEvaluateWithoutCache(benchmark::State& state)
{
    // The same seeds as in BM_CurveEvaluate give the same keys and queries.
    const AnimationCurve curve = MakeCurve();
    const std::vector<float> queries = MakeQueries(QueryPattern(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(curve.EvaluateWithoutCache(queries[i]));
        i = (i + 1) & (queries.size() - 1);
    }
}
BENCHMARK(BM_CurveEvaluateWithoutCache)->ArgName("pattern")->Arg(kCacheHit)->Arg(kNeighbourSegment)->Arg(kRandom);
} // namespace
